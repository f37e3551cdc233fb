#include "drivers/config-tool/settings_text.h"

#include "lib/driver-support/setting_buffers.h"
#include "qv/config_channel.h"

namespace qv::config_tool {
namespace {

constexpr Text kBlanks = u" \t";
constexpr char16_t kChosenMark = u'*';
constexpr size_t kLongestValueLine = 255;
constexpr size_t kMostDigits = 10;

bool TextAtValueLine(Text text) { return text.starts_with(u' ') || text.starts_with(u'\t'); }

Text TakeLine(Text& text) { return TakeUpTo(text, u'\n'); }

bool CheckLineCharacters(Text line) {
  return std::ranges::all_of(line, [](char16_t character) { return character >= u' '; });
}

// The next value line without the blanks around it. Those at its end count towards the limit.
Result<Text> TextReadLine(Text& lines) {
  Text line = SkipBlanks(TakeLine(lines));
  if (line.size() > kLongestValueLine) return Status::kInvalidParameter;
  line = line.substr(0, line.find_last_not_of(kBlanks) + 1);
  if (!CheckLineCharacters(line)) return Status::kInvalidParameter;
  return line;
}

// The one line that `counts`. Every other line is checked too.
Result<Text> OnlyLine(Text lines, bool (*counts)(Text line)) {
  std::optional<Text> only;
  while (!lines.empty()) {
    const Text line = TRY(TextReadLine(lines));
    if (!counts(line)) continue;
    if (only) return Status::kInvalidParameter;
    only = line;
  }
  if (!only) return Status::kInvalidParameter;
  return *only;
}

Status ParseStringValue(Text lines, TextBuffer& value) {
  while (!lines.empty()) TextAppend(value, TRY(TextReadLine(lines)));
  return Status::kSuccess;
}

Status ParseIntegerValue(Text lines, TextBuffer& value) {
  const Text digits = TRY(OnlyLine(lines, [](Text line) { return !line.empty(); }));
  if (digits.size() > kMostDigits || !std::ranges::all_of(digits, IsDigit)) {
    return Status::kInvalidParameter;
  }
  TextAppend(value, digits);
  return Status::kSuccess;
}

Status ParseEnumerationValue(Text lines, TextBuffer& value) {
  const Text chosen = TRY(OnlyLine(lines, [](Text line) { return line.starts_with(kChosenMark); }));
  TextAppend(value, chosen.substr(1));
  return Status::kSuccess;
}

Status ParseOrderedListValue(Text lines, TextBuffer& value) {
  while (!lines.empty()) {
    const Text item = TRY(TextReadLine(lines));
    if (item.starts_with(kChosenMark)) return Status::kInvalidParameter;
    if (item.empty()) continue;
    if (value.length != 0) TextAppend(value, u",");
    TextAppend(value, item);
  }
  return Status::kSuccess;
}

// In the order of SettingType.
constexpr std::array kParsers = {ParseStringValue, ParseIntegerValue, ParseEnumerationValue,
                                 ParseOrderedListValue};

}  // namespace

Text SkipBlanks(Text text) {
  return text.substr(std::min(text.find_first_not_of(kBlanks), text.size()));
}

std::optional<SettingEntry> TakeSettingEntry(Text& text) {
  for (;;) {
    if (text.empty()) return std::nullopt;
    if (text.starts_with(kByteOrderMark)) {
      text.remove_prefix(1);
    } else if (TextAtValueLine(text) || text.starts_with(u'\n')) {
      TakeLine(text);
    } else {
      break;
    }
  }
  SettingEntry entry{.name = TakeLine(text), .value_lines = text};
  while (TextAtValueLine(text)) TakeLine(text);
  entry.value_lines.remove_suffix(text.size());
  return entry;
}

Status ParseValue(SettingType type, Text value_lines, TextBuffer& value) {
  const auto index = static_cast<size_t>(type);
  if (index >= kParsers.size()) return Status::kNotFound;
  if (value_lines.empty()) return Status::kInvalidParameter;
  TRY(kParsers[index](value_lines, value));
  TextClose(value);
  return value.status == TextStatus::kOk ? Status::kSuccess : Status::kBufferTooSmall;
}

}  // namespace qv::config_tool
