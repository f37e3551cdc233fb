#include "board/boot-manager/devices.h"

#include "lib/uefi/dxe/device_path.h"

namespace qv::board {
namespace {

// Lists the images that the core held back because they came before End-of-DXE.
struct DeferredImageLoadProtocol {
  static constexpr Guid kGuid = "15853D7C-3DDF-43E0-A1CB-EBF85B8F872C"_guid;
  Status(EFIAPI* GetImageInfo)(DeferredImageLoadProtocol* self, size_t index,
                               const DevicePathProtocol** path, void** image, size_t* size,
                               Boolean* is_boot_option);
};

void StartOptionRoms() {
  auto* deferred = Locate<DeferredImageLoadProtocol>();
  if (!deferred) return;
  for (size_t index = 0;; ++index) {
    const DevicePathProtocol* path = nullptr;
    void* contents = nullptr;
    size_t size = 0;
    Boolean is_boot_option = false;
    if (deferred->GetImageInfo(deferred, index, &path, &contents, &size, &is_boot_option)
            .IsError()) {
      return;
    }
    Handle image = nullptr;
    if (!BootServices().LoadImage(false, ImageHandle(), path, nullptr, 0, &image).IsError()) {
      Ignore(BootServices().StartImage(image, nullptr, nullptr));
    }
  }
}

}  // namespace

Status ConnectDevicePath(DevicePath path) {
  for (Handle previous = nullptr;;) {
    const LocatedDevice device = TRY(LocateDevicePath<DevicePathProtocol>(path));
    if (device.handle == std::exchange(previous, device.handle)) return Status::kNotFound;
    const bool arrived = device.remaining.empty();
    Ignore(BootServices().ConnectController(device.handle, nullptr,
                                            arrived ? nullptr : device.remaining.get(), false));
    if (arrived) return Status::kSuccess;
  }
}

void ConnectAllDevices() {
  StartOptionRoms();
  for (const Handle handle : AllHandles().ValueOr({})) {
    Ignore(BootServices().ConnectController(handle, nullptr, nullptr, true));
  }
}

void ConnectFirstFixedDisk() { ConnectAllDevices(); }

}  // namespace qv::board
