#include "lib/uefi/dxe/device_path.h"

namespace qv {

std::optional<DevicePath> DevicePathOf(Handle handle) {
  const auto* path = ProtocolOn<DevicePathProtocol>(handle);
  if (!path) return std::nullopt;
  return DevicePath::FromFirmware(path);
}

Result<LocatedDevice> LocateDevicePath(const Guid& protocol, DevicePath path) {
  const DevicePathProtocol* remaining = path.get();
  Handle handle = nullptr;
  TRY(BootServices().LocateDevicePath(&protocol, &remaining, &handle));
  return LocatedDevice{handle, DevicePath::FromFirmware(remaining)};
}

Result<PoolText> DevicePathToText(DevicePath path, bool display_only, bool allow_shortcuts) {
  auto* converter = TRY(Require<DevicePathToTextProtocol>());
  char16_t* text = converter->ConvertDevicePathToText(path.get(), display_only, allow_shortcuts);
  if (!text) return Status::kOutOfResources;
  return PoolText::Adopt(text);
}

}  // namespace qv
