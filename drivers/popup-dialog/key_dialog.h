// The dialog that waits for one of several keys.
#pragma once

#include "drivers/popup-dialog/popup.h"

namespace qv::popup_dialog {

struct KeyQuestion {
  const char16_t* title;
  CallerLines lines;
  std::span<const InputKey> keys;
  bool show_countdown;
  size_t timeout_seconds;  // 0 waits for ever.
};

// Stores the index of the key that was pressed or, with kTimeout, the number of keys.
Status AskForKey(const KeyQuestion& question, size_t& key_index);

}  // namespace qv::popup_dialog
