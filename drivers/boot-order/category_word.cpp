#include "drivers/boot-order/category_word.h"

#include "lib/boot-manager/devices.h"
#include "lib/boot-manager/path_match.h"
#include "lib/uefi/dxe/device_path.h"
#include "qv/bbs_layout.h"

namespace qv::boot_order {
namespace {

constexpr Text kHardDisk = u"HDD";
constexpr Text kCdRom = u"CDROM";
constexpr Text kUnknown = u"UNKNOWN";

Text DriveWord(Handle drive) {
  const BlockIoProtocol* block_io = ProtocolOn<BlockIoProtocol>(drive);
  const std::optional<DevicePath> path = DevicePathOf(drive);
  if (!block_io || !path) return kUnknown;
  // A USB stick is removable too, so only the drive itself can say that it is optical.
  if (HasUsbNode(*path) || HasUsbClassNode(*path)) {
    const uint8_t type = GetUsbInquiryType(drive);
    return type == kScsiTypeCdRom || type == kScsiTypeOpticalMemory ? kCdRom : kHardDisk;
  }
  return block_io->media->removable_media ? kCdRom : kHardDisk;
}

}  // namespace

Text UefiCategoryWord(const LoadOptionRecord& option) {
  if (const Result<LocatedDevice> drive = LocateDevicePath<BlockIoProtocol>(option.file_path)) {
    return DriveWord(drive->handle);
  }
  if (IsIpv4DevicePath(option.file_path)) return u"NETWORK IPV4";
  if (IsIpv6DevicePath(option.file_path)) return u"NETWORK IPV6";
  return kUnknown;
}

Text LegacyCategoryWord(const LoadOptionRecord& option) {
  const std::optional<uint16_t> index = BbsIndexOf(option);
  const std::optional<BbsDeviceType> type = BbsDeviceTypeOf(option);
  if (index == kBbsUsbCdRomIndex || type == BbsDeviceType::kCdRom) return kCdRom;
  if (!index) return {};
  if (kBbsUsbStorageIndexes.Contains(*index)) return kHardDisk;
  if (kBbsLowIndexes.Contains(*index) && type == BbsDeviceType::kHardDisk) return kHardDisk;
  if (!kBbsOptionRomIndexes.Contains(*index)) return {};
  return IsLegacyNetworkOption(option) ? u"NETWORK" : kHardDisk;
}

}  // namespace qv::boot_order
