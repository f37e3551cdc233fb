#include "board/boot-manager/boot_options.h"

#include "lib/uefi/dxe/device_path.h"
#include "lib/uefi/dxe/events.h"
#include "uefi/file.h"

namespace qv::board {
namespace {

Status BootDefaultFile(Handle volume) {
  OwnedDevicePath path = TRY(OwnedDevicePath::CopyOf(DevicePathOf(volume).value_or(DevicePath())));
  TRY(path.AppendFile(u"\\EFI\\BOOT\\BOOTX64.EFI"));
  Handle image = nullptr;
  TRY(BootServices().LoadImage(true, ImageHandle(), path.get(), nullptr, 0, &image));
  Ignore(SignalEventGroup(kReadyToBootEventGroupGuid));
  return BootServices().StartImage(image, nullptr, nullptr);
}

}  // namespace

void BootFromOptions() {
  for (const Handle volume : HandlesWith<SimpleFileSystemProtocol>().ValueOr({})) {
    Ignore(BootDefaultFile(volume));
  }
}

}  // namespace qv::board
