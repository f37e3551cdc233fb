// The box in which the board's small programs show their findings.
#pragma once

#include <initializer_list>

#include "lib/driver-support/dialog_lists.h"
#include "lib/uefi/protocols.h"

namespace qv::board {

// Returns the index of the button chosen. Esc is kAborted, and the end of a time-out kTimeout.
inline Result<uint64_t> ShowReport(CText title, const DialogLines& lines,
                                   std::initializer_list<CText> buttons,
                                   std::optional<uint8_t> timeout_seconds = std::nullopt) {
  DialogItems items;
  for (const CText button : buttons) TRY(items.Add({button.c_str(), items.size()}));
  const auto* dialog = TRY(Require<MessageDialogProtocol>());
  uint64_t choice = 0;
  TRY(dialog->Choose(title.c_str(), nullptr, lines.list(), items.list(), 0, true, false,
                     /*default_item=*/0, &choice, timeout_seconds.has_value(),
                     timeout_seconds.value_or(0), /*as_buttons=*/true));
  return choice;
}

}  // namespace qv::board
