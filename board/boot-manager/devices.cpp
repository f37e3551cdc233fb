#include "board/boot-manager/devices.h"

#include "lib/boot-manager/connect.h"
#include "lib/boot-manager/eligibility.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/path_match.h"
#include "lib/boot-manager/short_form.h"
#include "lib/uefi/dxe/device_path.h"
#include "qv/boot_devices.h"
#include "uefi/disk.h"
#include "uefi/pci.h"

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

bool ConnectIfFixedDisk(const LoadOptionRecord& option, const OrderRecords* records) {
  if (!option.IsActive() || !IsOptionEligible(option, records) || IsUsbBootOption(option) ||
      IsNetworkBootOption(option) || option.flags.category == kRemovableCategory) {
    return false;
  }
  const DevicePath path = option.file_path;
  // Expanding a short path connects its partition.
  if (IsHardDriveShortPath(path)) return !ExpandHardDriveShortPath(path).IsError();
  const DevicePath device = option.IsLegacy() ? path.Rest() : path;
  Ignore(ConnectDevicePath(device));
  return !LocateDevicePath<BlockIoProtocol>(device).IsError();
}

}  // namespace

// Every device of this board lies below a root bridge. Trying each handle in turn would offer each
// device to all drivers a second time, and the many handles that are no devices as well.
void ConnectAllDevices() {
  StartOptionRoms();
  for (const Handle bridge : HandlesWith<PciRootBridgeIoProtocol>().ValueOr({})) {
    Ignore(ConnectRecursively(bridge));
  }
}

void ConnectFirstFixedDisk() {
  OrderRecordCache cache;
  for (const OptionNumber number : ReadOrderVariable(OptionType::kBoot).ValueOr({})) {
    const Result<LoadOptionRecord> option = ReadBootOptionByNumber(number);
    if (option && ConnectIfFixedDisk(*option, cache.LoadOrderRecords())) return;
  }
}

}  // namespace qv::board
