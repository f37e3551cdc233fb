// Where the emulated PC has its built-in devices.
#pragma once

#include "uefi/device_path.h"

namespace qv::board {

inline constexpr AcpiNode kPciRoot{.hid = PnpId(kPnpPciRoot)};
inline constexpr PciNode kDisplayController{.function = 0, .device = 0x01};
inline constexpr PciNode kLpcBridge{.function = 0, .device = 0x1F};
inline constexpr PciNode kSataController{.function = 2, .device = 0x1F};

}  // namespace qv::board
