#include "lib/boot-manager/encrypted_disk.h"

#include "lib/boot-manager/path_match.h"
#include "lib/boot-manager/short_form.h"
#include "lib/uefi/dxe/device_path.h"
#include "lib/uefi/dxe/disk.h"

namespace qv {
namespace {

// The start of a boot sector. An encrypted volume has zeros where FAT has these counts.
struct [[gnu::packed]] BootSector {
  uint8_t jump[3];
  std::array<char, 8> oem_name;
  uint8_t sector_and_cluster_sizes[3];
  std::array<uint8_t, 7> fat_layout;
  uint8_t media;
  uint16_t sectors_per_fat;
  uint8_t geometry[8];
  uint32_t large_sector_count;
};
static_assert(offsetof(BootSector, fat_layout) == 14 &&
              offsetof(BootSector, sectors_per_fat) == 22 &&
              offsetof(BootSector, large_sector_count) == 32);

bool IsFveBootSector(Bytes block) {
  const auto sector = LoadRecord<BootSector>(block);
  return SlotText(sector.oem_name) == "-FVE-FS-" && IsFilledWith(sector.fat_layout, 0) &&
         sector.sectors_per_fat == 0 && sector.large_sector_count == 0;
}

// `device` is a disk with an MBR, or is itself a volume.
bool DiskHasFveVolume(BlockIoProtocol& device) {
  const Result<PoolBytes> first_block = ReadBlock(device, 0);
  if (!first_block) return false;
  for (const MbrPartition& partition : LoadRecord<MasterBootRecord>(*first_block).partitions) {
    if (partition.start_lba == 0) continue;
    const Result<PoolBytes> block = ReadBlock(device, partition.start_lba);
    if (block && IsFveBootSector(*block)) return true;
  }
  return IsFveBootSector(*first_block);
}

// For a UEFI option every partition of its disk counts, not only the one with the loader.
bool BelongsToOption(DevicePath device, OptionKind kind, DevicePath option_path) {
  if (kind == OptionKind::kLegacy) {
    return DevicePathMatchesByPci(device, option_path.Rest(), MatchNetwork::kNo);
  }
  const Result<OwnedDevicePath> disk = TruncateAtHardDriveNode(device);
  return disk && DevicePathMatchesByPci(*disk, option_path, MatchNetwork::kNo);
}

}  // namespace

bool IsFveBootOption(const LoadOptionRecord& option) {
  const Result<OwnedDevicePath> expanded = ExpandHardDriveShortPath(option.file_path);
  const DevicePath option_path = expanded ? *expanded : option.file_path;

  for (const Handle handle : HandlesWith<BlockIoProtocol>().ValueOr({})) {
    const std::optional<DevicePath> path = DevicePathOf(handle);
    auto* device = ProtocolOn<BlockIoProtocol>(handle);
    if (path && device && !device->media->removable_media &&
        BelongsToOption(*path, option.kind(), option_path) && DiskHasFveVolume(*device)) {
      return true;
    }
  }
  return false;
}

}  // namespace qv
