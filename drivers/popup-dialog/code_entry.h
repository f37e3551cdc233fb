// The rules of a code dialog, apart from the screen, the keyboard and the clock.
#pragma once

#include "drivers/popup-dialog/popup.h"
#include "lib/driver-support/rtc.h"
#include "qv/popup_dialog.h"
#include "uefi/hii.h"

namespace qv::popup_dialog {

using CodeText = FixedText<kMaxCodeDigits>;

// Padded with zeros to `digits`, or cut to its leading ones. Letters are in upper case.
CodeText FormatCode(uint32_t code, size_t digits, CodeBase base);

// What has been typed so far.
class TypedCode {
 public:
  TypedCode(size_t digits, CodeBase base);

  // False when the character is no digit, or the code is complete.
  bool Add(char16_t character);
  void Backspace();

  const CodeText& text() const { return text_; }

 private:
  size_t capacity_;
  CodeBase base_;
  CodeText text_;
};

// The window on a text that may be too long for the box. A page key moves it by one row.
class Pager {
 public:
  static constexpr size_t kRowsShown = 14;

  explicit Pager(CallerLines lines);

  // Both are false at the end of the text.
  bool Up();
  bool Down();

  size_t first_row() const { return first_row_; }
  // kNoString when everything is shown.
  StringId Hint() const;

 private:
  size_t first_row_ = 0;
  size_t hidden_rows_;
};

// Whole months are not counted, and a new year outlasts every time-out.
size_t SecondsBetween(const RtcTime& start, const RtcTime& now);

}  // namespace qv::popup_dialog
