#pragma once

#include "uefi/status.h"

namespace qv::board {

// Makes the screen, the keyboard and the serial port the system's console, as far as they exist.
// A USB keyboard joins them when its controller is connected.
Status ConnectConsoles();

}  // namespace qv::board
