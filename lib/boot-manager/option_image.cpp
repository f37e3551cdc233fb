#include "lib/boot-manager/option_image.h"

#include "lib/boot-manager/connect.h"
#include "lib/boot-manager/default_boot_file.h"
#include "lib/boot-manager/file_read.h"
#include "lib/boot-manager/path_match.h"
#include "lib/boot-manager/short_form.h"
#include "lib/boot-manager/usb_short_form.h"
#include "lib/uefi/dxe/device_path.h"

namespace qv {
namespace {

bool IsMemoryMappedFvFile(DevicePath path) {
  const DevicePath file = path.Rest();
  return path.first().Is<MemoryMappedNode>() && file.first().Is<FirmwareFileNode>() &&
         file.Rest().empty();
}

// The file that a full path names, or else the default boot file of a volume below the path.
Result<OptionImage> ReadImage(OwnedDevicePath path) {
  Result<PoolBytes> bytes = ReadFileByDevicePath(path);
  if (!bytes) {
    path = TRY(DefaultBootFilePath(TRY(FindDefaultBootHandle(path))));
    bytes = TRY(ReadFileByDevicePath(path));
  }
  return OptionImage{std::move(path), *std::move(bytes)};
}

Result<OptionImage> ReadFromConnectedUsbDevices(const UsbShortForm& form) {
  for (const Handle device : TRY(FindUsbDevices(form))) {
    // It may have been pulled out while an earlier one was tried.
    const std::optional<DevicePath> port = DevicePathOf(device);
    if (!port) continue;
    OwnedDevicePath path = TRY(OwnedDevicePath::Join(*port, form.rest));
    Ignore(ConnectDevicePath(path));
    if (Result<OptionImage> image = ReadImage(std::move(path))) return image;
  }
  return Status::kNotFound;
}

Result<OptionImage> ReadFromUsb(DevicePath path, const UsbShortForm& form) {
  Result<OptionImage> image = ReadFromConnectedUsbDevices(form);
  if (image || !form.prefix.empty()) return image;
  // The path names no controller, so connecting along it has connected none.
  Ignore(ConnectUsbShortFormPath(path));
  return ReadFromConnectedUsbDevices(form);
}

}  // namespace

Result<OptionImage> GetLoadOptionBuffer(DevicePath path) {
  Ignore(ConnectDevicePath(path));
  if (IsHardDriveShortPath(path)) return ReadImage(TRY(ExpandHardDrivePathCached(path)));
  if (const std::optional<UsbShortForm> usb = SplitAtUsbShortForm(path)) {
    return ReadFromUsb(path, *usb);
  }
  if (IsMemoryMappedFvFile(path)) return ReadImage(TRY(ExpandFvFilePath(path)));
  return ReadImage(TRY(OwnedDevicePath::CopyOf(path)));
}

}  // namespace qv
