// The box in which a person types a line or a password.
#pragma once

#include "board/dialogs/display.h"

namespace qv::board {

struct EntryRules {
  size_t max_length;
  bool masked;
  const ListEntry* hot_keys;
  const KeyboardLayoutMenu* layouts;  // Offered on Tab.
  size_t timeout_seconds;             // 0 waits for ever.
};

struct Entry {
  SecretText text;  // Empty when a hot key ended the entry.
  InputKey ending_key;
};

// kAborted for Esc, or kTimeout.
Result<Entry> AskForText(Display& display, const Box& box, const EntryRules& rules);

}  // namespace qv::board
