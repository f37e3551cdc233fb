// The box in which a person picks one item.
#pragma once

#include "board/dialogs/display.h"

namespace qv::board {

// The index of the item that was chosen; kAborted for Esc, or kTimeout. Moving the selection shows
// that somebody is there, and stops the count-down.
Result<size_t> AskForChoice(Display& display, Box box, std::optional<size_t> timeout_seconds);

}  // namespace qv::board
