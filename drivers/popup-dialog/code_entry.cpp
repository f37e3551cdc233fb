#include "drivers/popup-dialog/code_entry.h"

#include "drivers/popup-dialog/strings.h"
#include "lib/driver-support/calendar.h"
#include "lib/uefi/format.h"

namespace qv::popup_dialog {
namespace {

constexpr size_t kLongestUnpaddedCode = Text(u"4294967295").size();
constexpr int64_t kSecondsPerDay = int64_t{24} * 60 * 60;

size_t CountRows(CallerLines lines) {
  size_t rows = 0;
  for (const CText line : lines) rows += 1 + std::count(line.begin(), line.end(), u'\n');
  return rows;
}

int64_t SecondOfMonth(const RtcTime& time) {
  return time.day * kSecondsPerDay + (time.hour * int64_t{60} + time.minute) * 60 + time.second;
}

}  // namespace

CodeText FormatCode(uint32_t code, size_t digits, CodeBase base) {
  const bool hex = base == CodeBase::kHexadecimal;
  if (digits == kUnpaddedCode) return Format<kMaxCodeDigits>(hex ? u"%X" : u"%u", code);
  const auto padded_field = Format<8>(hex ? u"%%0%dX" : u"%%0%du", digits);
  CodeText text = Format<kMaxCodeDigits>(padded_field, code);
  text.Truncate(digits);
  return text;
}

TypedCode::TypedCode(size_t digits, CodeBase base)
    : capacity_(digits == kUnpaddedCode ? kLongestUnpaddedCode : digits), base_(base) {}

bool TypedCode::Add(char16_t character) {
  const bool is_digit =
      base_ == CodeBase::kHexadecimal ? HexDigitValue(character).has_value() : IsDigit(character);
  if (!is_digit || text_.size() == capacity_) return false;
  text_.Append(ToUpper(character));
  return true;
}

void TypedCode::Backspace() {
  if (!text_.empty()) text_.Truncate(text_.size() - 1);
}

Pager::Pager(CallerLines lines)
    : hidden_rows_(std::max(CountRows(lines), kRowsShown) - kRowsShown) {}

bool Pager::Up() {
  if (first_row_ == 0) return false;
  --first_row_;
  return true;
}

bool Pager::Down() {
  if (first_row_ == hidden_rows_) return false;
  ++first_row_;
  return true;
}

StringId Pager::Hint() const {
  if (hidden_rows_ == 0) return kNoString;
  if (first_row_ == 0) return strings::kMoreBelow;
  return first_row_ == hidden_rows_ ? strings::kMoreAbove : strings::kMoreAboveAndBelow;
}

size_t SecondsBetween(const RtcTime& start, const RtcTime& now) {
  if (now.year > start.year) return SIZE_MAX;
  const int64_t seconds = SecondOfMonth(now) - SecondOfMonth(start);
  if (seconds >= 0) return seconds;
  return seconds + DaysInMonth(now.year, now.month - 1) * kSecondsPerDay;
}

}  // namespace qv::popup_dialog
