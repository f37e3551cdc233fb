// The dialog in which a person types a code.
#pragma once

#include "drivers/popup-dialog/popup.h"
#include "lib/driver-support/driver_strings.h"
#include "qv/popup_dialog.h"

namespace qv::popup_dialog {

struct CodeQuestion {
  const char16_t* title;
  CallerLines lines;
  const char16_t* prompt;
  size_t digits;  // 1 to kMaxCodeDigits, or kUnpaddedCode.
  CodeBase base;
  bool show_code;
  bool show_typed;
  bool esc_cancels;
  size_t timeout_seconds;  // 0 waits for ever.
};

// Both succeed when the code was entered. kAborted: another one, or Esc. kNotFound: out of time.
Status AskForCode(const CodeQuestion& question, uint32_t code, DriverStrings& hints);
Status AskForRandomCode(const CodeQuestion& question, DriverStrings& hints);

}  // namespace qv::popup_dialog
