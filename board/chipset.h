// Where the emulated PC has its built-in devices, and where the machine of `make run` and of the
// tests has its first card of each kind.
#pragma once

#include "uefi/device_path.h"

namespace qv::board {

inline constexpr AcpiNode kPciRoot{.hid = PnpId(kPnpPciRoot)};
inline constexpr PciNode kHostBridge{.function = 0, .device = 0x00};
inline constexpr PciNode kDisplayController{.function = 0, .device = 0x01};
inline constexpr PciNode kUsbController{.function = 0, .device = 0x03};
inline constexpr PciNode kNetworkCard{.function = 0, .device = 0x10};
inline constexpr PciNode kLpcBridge{.function = 0, .device = 0x1F};
inline constexpr PciNode kSataController{.function = 2, .device = 0x1F};

inline constexpr SataNode kDiskPort{.hba_port = 0};
inline constexpr SataNode kOpticalPort{.hba_port = 2};

}  // namespace qv::board
