// Message and choice boxes made of a driver's own texts.
#pragma once

#include <initializer_list>
#include <optional>

#include "lib/driver-support/dialog_lists.h"
#include "lib/driver-support/driver_strings.h"

namespace qv {

// Each appends the text of `id`. kNotFound when the id has none.
Status AddDialogTextLine(TextList& lines, const DriverStrings& strings, StringId id);
Status AddDialogLineRecord(DialogLines& lines, const DriverStrings& strings, StringId id);
Status AddDialogButtonRecord(DialogItems& items, const DriverStrings& strings, StringId id,
                             uint64_t value);

struct MessageBox {
  // Without its text, the box has no title.
  StringId title;
  // The box shows them up to the first that has no text.
  std::initializer_list<StringId> lines;
  // Their values are 0, 1, 2... The box is not shown unless each has its text.
  std::initializer_list<StringId> items;
  uint16_t default_item = 0;
  std::optional<uint8_t> timeout_seconds;
  // Side by side rather than as a list.
  bool as_buttons = true;
};

// Stores the value of the item chosen or, with kTimeout, of the default item. Esc gives kAborted.
Status ShowMessageDialogEx(const DriverStrings& strings, const MessageBox& box, uint64_t& choice);

// A box with one button and no time-out.
Status ShowMessageDialog(const DriverStrings& strings, StringId title,
                         std::initializer_list<StringId> lines, StringId button);

}  // namespace qv
