// Between device paths and handles.
#pragma once

#include "lib/uefi/device_path.h"
#include "lib/uefi/dxe/handles.h"

namespace qv {

// Nothing when the handle has no path. The view lasts until the handle's path is uninstalled.
std::optional<DevicePath> DevicePathOf(Handle handle);

struct LocatedDevice {
  Handle handle;
  DevicePath remaining;  // What follows the handle's own path.
};

// Of the handles that carry the protocol, the one whose path is the longest prefix of `path`.
Result<LocatedDevice> LocateDevicePath(const Guid& protocol, DevicePath path);

template <Protocol P>
Result<LocatedDevice> LocateDevicePath(DevicePath path) {
  return LocateDevicePath(P::kGuid, path);
}

// The protocol on the handle that LocateDevicePath finds; null when there is none.
template <Protocol P>
P* ProtocolAlong(DevicePath path) {
  const Result<LocatedDevice> device = LocateDevicePath<P>(path);
  return device ? ProtocolOn<P>(device->handle) : nullptr;
}

// The path in the text form of UEFI.
Result<PoolText> DevicePathToText(DevicePath path, bool display_only, bool allow_shortcuts);

}  // namespace qv
