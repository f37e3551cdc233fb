#include "drivers/setup-pages/info_lines.h"

#include "drivers/setup-pages/display_flags.h"
#include "drivers/setup-pages/string_references.h"

namespace qv::setup_pages {
namespace {

constexpr size_t kLineWidth = 50;
constexpr size_t kFeatureByteLines = 5;

}  // namespace

std::optional<AsciiText> GetSmbiosString(const SmbiosRecord& record, SmbiosStringNumber number) {
  const AsciiText text = record.String(number);
  if (number != 0 && text.empty()) return std::nullopt;
  return text;
}

Status InfoLines::ShowLongValue(SettingItem first, const FormatArgument& value) const {
  const PoolText text = TRY(FormatPool(u"%s", value));
  TRY(Set(first, text));
  SplitLongValue(text, first);
  return Status::kSuccess;
}

Status InfoLines::ShowFeatureByte(CText text) const {
  TRY(Set(SettingItem::kFeatureByte, text));
  SplitFeatureByte(text.substr(0, kFeatureByteLines * kLineWidth));
  return Status::kSuccess;
}

void InfoLines::SplitLongValue(Text text, SettingItem first) const {
  UpdateSetupMemFlags([&](SetupMemFlagsRecord& flags) {
    flags.value_is_split = text.size() > kLineWidth;
    if (flags.value_is_split) Spread(EvenLines(text, 2), first);
  });
}

void InfoLines::SplitFeatureByte(Text text) const {
  UpdateSetupMemFlags([&](SetupMemFlagsRecord& flags) {
    const auto lines = EvenLines::OfWidth(text, kLineWidth);
    flags.feature_byte_lines = lines.size();
    if (lines.size() > 1) Spread(lines, SettingItem::kFeatureByte);
  });
}

// Straight into the forms, so that the platform's service keeps the value in one piece.
void InfoLines::Spread(const EvenLines& lines, SettingItem first) const {
  for (size_t i = 0; i < lines.size(); ++i) Ignore(SetFormString(first + i, lines[i]));
}

Status InfoLines::SetFormString(SettingItem item, Text text) const {
  const FormString string = TRY(FindFormString(form_sets_, item));
  return SetHiiString(string.handle, string.id, TRY(PoolText::CopyOf(text)));
}

}  // namespace qv::setup_pages
