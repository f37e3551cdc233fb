// Paths that name a USB device by what it is, and not by the port that it is plugged into.
#pragma once

#include "lib/uefi/device_path.h"
#include "lib/uefi/dxe/handles.h"

namespace qv {

// Views of a path, around its first USB class or WWID node.
struct UsbShortForm {
  Bytes prefix;  // The nodes before it.
  DeviceNode node;
  DevicePath rest;
};

// Nothing when the path has no such node.
std::optional<UsbShortForm> SplitAtUsbShortForm(DevicePath path);

// The connected devices below the prefix that the node describes.
Result<HandleList> FindUsbDevices(const UsbShortForm& form);

}  // namespace qv
