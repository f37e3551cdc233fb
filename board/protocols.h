// How the parts of the board meet each other. No product driver knows these.
#pragma once

#include "uefi/base.h"

namespace qv::board {

// Marker: every board driver that can start has started. The flash image makes each product driver
// depend on it (QV_BOARD_READY in cmake/flash.cmake).
struct BoardReadyProtocol {
  static constexpr Guid kGuid = "6B1D0C52-93A7-4E8F-B2D4-51C8E07F3A96"_guid;
};

// The setup front end. The boot manager calls it on the full path, with every device connected and
// the administrator logged in.
struct BoardSetupProtocol {
  static constexpr Guid kGuid = "D84F27A1-5C3E-4B60-9E15-7A2B6C90F4D3"_guid;
  // Returns when the user leaves setup without a reset; the boot then goes on.
  Status(EFIAPI* Run)();
};

}  // namespace qv::board
