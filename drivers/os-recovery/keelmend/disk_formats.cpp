#include "drivers/os-recovery/keelmend/disk_formats.h"

#include "lib/uefi/text.h"

namespace qv::keelmend {
namespace {

constexpr uint8_t kNtfsPartitionType = 0x07;
constexpr uint8_t kLinuxPartitionType = 0x83;

constexpr char16_t kRecoveryLabel[] = u"QV_RECOVERY";

struct [[gnu::packed]] NtfsBootSector {
  uint8_t jump_and_name[11];
  uint16_t bytes_per_sector;
  uint8_t sectors_per_cluster;
  uint8_t unused[34];
  uint64_t mft_cluster;
  uint64_t mft_mirror_cluster;
  // A negative value stands for 2^-value bytes.
  int8_t clusters_per_record;
};
static_assert(offsetof(NtfsBootSector, mft_cluster) == 0x30 &&
              offsetof(NtfsBootSector, clusters_per_record) == 0x40);

constexpr uint32_t kVolumeRecordNumber = 3;
constexpr int kLargestRecordExponent = 22;
constexpr uint32_t kLargestRecord = 1 << kLargestRecordExponent;

Result<uint32_t> FileRecordSize(const NtfsBootSector& geometry) {
  const int value = geometry.clusters_per_record;  // NOLINT(bugprone-signed-char-misuse)
  if (value < -kLargestRecordExponent) return Status::kNotFound;
  if (value < 0) return uint32_t{1} << -value;
  const uint64_t size = uint64_t{geometry.bytes_per_sector} * geometry.sectors_per_cluster * value;
  if (size == 0 || size > kLargestRecord) return Status::kNotFound;
  return static_cast<uint32_t>(size);
}

}  // namespace

PartitionStarts CandidatePartitions(Bytes first_block) {
  const auto mbr = LoadRecord<MasterBootRecord>(first_block);
  PartitionStarts starts;
  for (size_t index = 0; index < starts.size(); ++index) {
    const MbrPartition entry = mbr.partitions[index];
    const bool may_be_ntfs = entry.type == kNtfsPartitionType || entry.type == kLinuxPartitionType;
    if (may_be_ntfs && entry.start_lba != 0) starts[index] = uint32_t{entry.start_lba};
  }
  return starts;
}

Result<DiskExtent> NtfsVolumeRecordLba(Bytes boot_sector, Lba partition_start, Lba last_block) {
  const auto geometry = LoadRecord<NtfsBootSector>(boot_sector);
  if (geometry.sectors_per_cluster == 0 || geometry.bytes_per_sector == 0) {
    return Status::kInvalidParameter;
  }
  const uint32_t size = TRY(FileRecordSize(geometry));
  const uint32_t sector_in_mft = kVolumeRecordNumber * size / geometry.bytes_per_sector;

  Lba lba = 0;
  if (__builtin_mul_overflow(geometry.mft_cluster, geometry.sectors_per_cluster, &lba) ||
      __builtin_add_overflow(lba, sector_in_mft, &lba) ||
      __builtin_add_overflow(lba, partition_start, &lba) || lba > last_block) {
    return Status::kNotFound;
  }
  return DiskExtent{.lba = lba, .size = size};
}

bool HasRecoveryLabel(Bytes volume_record) {
  const Bytes label = BytesWithTerminator(kRecoveryLabel);
  return std::search(volume_record.begin(), volume_record.end(), label.begin(), label.end()) !=
         volume_record.end();
}

}  // namespace qv::keelmend
