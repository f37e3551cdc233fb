#include "drivers/fast-boot/boot_loop.h"

#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/short_form.h"
#include "lib/boot-manager/stored_order.h"
#include "lib/uefi/dxe/device_path.h"
#include "lib/uefi/dxe/events.h"
#include "qv/bbs_layout.h"
#include "qv/boot_devices.h"
#include "qv/fast_boot.h"
#include "uefi/disk.h"

namespace qv::fast_boot {
namespace {

// Calls `visit` for each option of a stored order that is eligible and not on USB.
template <class Visitor>
void ForEachCandidate(OptionBooter& booter, OptionKind kind, Visitor visit) {
  const OrderRecords* records = booter.order_records().LoadOrderRecords();
  if (!records || !records->Order(kind).list_enabled) return;
  const BootOrderRecord& order = records->Order(kind);
  for (size_t slot = 0; slot < EntryCount(order); ++slot) {
    Result<LoadOptionRecord> option = ReadBootOptionByNumber(order.option[slot]);
    if (option && !IsUsbBootOption(*option) && IsOptionEligible(*option, records)) visit(*option);
  }
}

bool IsHardDriveOption(const LoadOptionRecord& option) {
  return option.flags.category == kFixedCategory && !IsLegacyNetworkOption(option) &&
         !IsNetworkBootOption(option);
}

bool IsOnFixedMedium(DevicePath path) {
  const BlockIoProtocol* device = ProtocolAlong<BlockIoProtocol>(path);
  if (!device) {
    const Result<OwnedDevicePath> full_path = ExpandHardDriveShortPath(path);
    if (full_path) device = ProtocolAlong<BlockIoProtocol>(*full_path);
  }
  return device && !device->media->removable_media;
}

// A built-in hard disk, or a storage controller that boots through its option ROM.
bool IsLegacyHardDrive(const LoadOptionRecord& option) {
  const std::optional<uint16_t> index = BbsIndexOf(option);
  if (!index) return false;
  if (kBbsLowIndexes.Contains(*index)) return BbsDeviceTypeOf(option) == BbsDeviceType::kHardDisk;
  return kBbsOptionRomIndexes.Contains(*index) && !IsLegacyNetworkOption(option);
}

void RunUefiPass(OptionBooter& booter) {
  bool met_hard_drive = false;
  ForEachCandidate(booter, OptionKind::kUefi, [&](LoadOptionRecord& option) {
    met_hard_drive |= IsHardDriveOption(option);
    if (!option.IsLegacy() && IsOnFixedMedium(option.file_path)) booter.BootOptionWithHooks(option);
  });
  if (met_hard_drive) Ignore(SignalEventGroup(kFastBootUefiPassEvent));
}

void RunLegacyPass(OptionBooter& booter) {
  ForEachCandidate(booter, OptionKind::kLegacy, [&](LoadOptionRecord& option) {
    if (IsLegacyHardDrive(option)) booter.BootOptionWithHooks(option);
  });
}

}  // namespace

void FastBootLoop(OptionBooter& booter) {
  booter.order_records().ReloadOrderRecords();
  RunUefiPass(booter);
  RunLegacyPass(booter);
}

}  // namespace qv::fast_boot
