// For the board's SMM handlers of requests that only the firmware is meant to send.
#pragma once

#include "lib/uefi/protocols.h"

namespace qv::board {

// Marker: the emulator's SMM core installs it when boot services end, and never takes it back.
struct SmmExitBootServicesProtocol {
  static constexpr Guid kGuid = "296EB418-C4C8-4E05-AB59-39E8AF56F00A"_guid;
};

// Ready-to-boot would be too early: after a boot that failed, the user can still enter setup.
inline bool HasOsStarted() { return IsInstalled<SmmExitBootServicesProtocol>(); }

}  // namespace qv::board
