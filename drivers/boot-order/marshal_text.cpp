#include "drivers/boot-order/marshal_text.h"

#include "drivers/boot-order/category_word.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/uefi/format.h"

namespace qv::boot_order {
namespace {

// A node with a higher index, or with 0, keeps its plain name.
constexpr uint16_t kLastMarshalIndex = 255;

// Among categories whose options have one and the same path, the higher numbers come first.
Status OrderSameDeviceCandidates(std::span<CategoryCandidate> categories) {
  for (size_t i = 0; i < categories.size(); ++i) {
    const std::optional<LoadOptionRecord> first = TRY(ReadOptionIfReadable(categories[i].number()));
    for (size_t j = i + 1; first && j < categories.size(); ++j) {
      if (categories[i].number() >= categories[j].number()) continue;
      const std::optional<LoadOptionRecord> other =
          TRY(ReadOptionIfReadable(categories[j].number()));
      if (other && other->file_path.view() == first->file_path.view()) {
        std::swap(categories[i], categories[j]);
      }
    }
  }
  return Status::kSuccess;
}

Result<PoolText> EntryName(OptionKind kind, const LoadOptionRecord& option,
                           std::span<const CategoryCandidate> categories,
                           OrdinalCounterTable& ordinals) {
  for (const CategoryCandidate& category : categories) {
    if (category.number() == option.number && category.source->marshal_name) {
      return PoolText::CopyOf(category.source->marshal_name);
    }
  }
  const Text word =
      kind == OptionKind::kUefi ? UefiCategoryWord(option) : LegacyCategoryWord(option);
  PoolText name = TRY(FormatPool(u"%s:EXPANSION", word));
  TRY(ordinals.AppendCategoryOrdinal(name));
  return name;
}

}  // namespace

Status OrdinalCounterTable::AppendCategoryOrdinal(PoolText& text) {
  for (Row& row : rows_) {
    if (row.text == text.view()) return AppendFormat(text, u":%u", ++row.counter);
  }
  return Status::kSuccess;
}

Status MarshalNames::NumberMarshalNames(OptionKind kind, std::span<CategoryCandidate> categories) {
  if (kind == OptionKind::kUefi) TRY(OrderSameDeviceCandidates(categories));
  for (size_t i = 0; i < categories.size(); ++i) {
    const BootCategoryNode& node = *categories[i].source;
    if (node.marshal_name && !IsNumbered(node)) {
      TRY(NumberNodesCalled(node.marshal_name, categories.subspan(i)));
    }
  }
  return Status::kSuccess;
}

Status MarshalNames::NumberNodesCalled(Text name, std::span<const CategoryCandidate> categories) {
  unsigned ordinal = 0;
  for (uint16_t index = 1; index <= kLastMarshalIndex; ++index) {
    for (const CategoryCandidate& category : categories) {
      BootCategoryNode& node = *category.source;
      if (node.marshal_index != index || !node.marshal_name || node.marshal_name != name ||
          IsNumbered(node)) {
        continue;
      }
      PoolText numbered = TRY(FormatPool(u"%s:%u", name, ++ordinal));
      TRY(names_.Append({&node, node.marshal_name, std::move(numbered)}));
      node.marshal_name = names_.back().numbered.c_str();
    }
  }
  return Status::kSuccess;
}

bool MarshalNames::IsNumbered(const BootCategoryNode& node) const {
  return std::ranges::any_of(names_, [&](const NumberedName& name) { return name.node == &node; });
}

void MarshalNames::Restore() {
  for (const NumberedName& name : names_) name.node->marshal_name = name.plain;
  names_.Truncate(0);
}

Result<PoolText> BuildMarshalText(OptionKind kind, std::span<const LoadOptionRecord> entries,
                                  std::span<const CategoryCandidate> categories,
                                  const OrderRecords* settings, OrdinalCounterTable& ordinals) {
  PoolText text;
  for (const LoadOptionRecord& option : entries) {
    const PoolText name = TRY(EntryName(kind, option, categories, ordinals));
    const Text mark = IsOptionDisabledInRecord(option, settings) ? u"(Disabled)" : u"";
    TRY(AppendFormat(text, u"%s%s\n", name, mark));
  }
  return text;
}

}  // namespace qv::boot_order
