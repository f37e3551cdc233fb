#include "drivers/boot-order/list_entry.h"

#include "drivers/boot-order/category_word.h"
#include "lib/boot-manager/description_text.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/driver-support/driver_strings.h"

namespace qv::boot_order {
namespace {

constexpr size_t kLongestEntryText = 79;

// A node option has no device to ask. It is taken for an optical drive when it is on SATA, and
// otherwise for a USB drive.
bool IsNodeOptionPermitted(const LoadOptionRecord& option, const BootOptionsRecord& settings) {
  return FindSataNode(option.file_path) ? settings.cd_rom_boot : settings.usb_storage_boot;
}

bool IsShownAsPermitted(const LoadOptionRecord& option, const OrderRecords* records) {
  if (!IsNodeOption(option)) return IsOptionPermitted(option, records);
  if (IsAnyNetworkOption(option) && !FindSataNode(option.file_path)) return true;
  return records && IsNodeOptionPermitted(option, records->settings);
}

// A node without a readable description still has its entry.
Result<PoolText> DescriptionOf(const BootCategoryNode& node) {
  return TRY(IfAvailable(GetDriverStringOrEnglish(node.description_handle, node.description_id)))
      .value_or(PoolText());
}

}  // namespace

Result<EntryCaption> CaptionOf(OptionKind kind, OptionNumber number, const Candidates& candidates,
                               const OrderRecords* settings) {
  const Text word = kind == OptionKind::kLegacy
                        ? LegacyCategoryWord(TRY(ReadBootOptionByNumber(number)))
                        : Text();
  const CategoryCandidate* category = FindCandidate(candidates.categories, number);
  const OptionCandidate* candidate = FindCandidate(candidates.options, number);
  const bool has_device = candidate && !IsNodeOption(candidate->option);
  if (!category && word.empty() && !has_device) return Status::kNotFound;

  EntryCaption caption;
  if (category) {
    caption.text.Append(TRY(DescriptionOf(*category->source)));
  } else if (!word.empty()) {
    caption.text.Append(word);
    caption.text.Append(u":  ");
  }
  if (has_device) caption.text.Append(candidate->option.description);
  if (candidate) caption.permitted = IsShownAsPermitted(candidate->option, settings);
  return caption;
}

Result<PoolText> BuildEntryText(Text caption, Text suffix) {
  PoolText text = TRY(TruncateWithEllipsis(caption, kLongestEntryText - suffix.size()));
  TRY(text.Append(suffix));
  return text;
}

bool MayToggleEntry(OptionKind kind, const LoadOptionRecord& option,
                    const BootOptionsRecord& settings) {
  if (kind == OptionKind::kLegacy) {
    if (!option.flags.platform_option) return true;
    if (IsNodeOption(option)) return IsNodeOptionPermitted(option, settings);
  }
  if (IsUsbBootOption(option)) return settings.usb_storage_boot;
  return !IsRemovableNonUsbOption(option) || settings.cd_rom_boot;
}

}  // namespace qv::boot_order
