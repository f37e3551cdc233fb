// As much of the MBR and of NTFS as it takes to find a volume's label. The bytes may be anything.
#pragma once

#include <array>

#include "lib/uefi/bytes.h"
#include "lib/uefi/result.h"
#include "uefi/disk.h"

namespace qv::keelmend {

// For each entry of the partition table, its start if it can be the recovery partition.
using PartitionStarts = std::array<std::optional<uint32_t>, 4>;
PartitionStarts CandidatePartitions(Bytes first_block);

struct DiskExtent {
  Lba lba;
  uint32_t size;  // In bytes.
};

// Where the volume's own file record lies. kInvalidParameter for a boot sector without a geometry,
// and kNotFound for one that gives the record an absurd size or puts it past `last_block`.
Result<DiskExtent> NtfsVolumeRecordLba(Bytes boot_sector, Lba partition_start, Lba last_block);

// Whether the label, with a NUL after it, stands anywhere in the record.
bool HasRecoveryLabel(Bytes volume_record);

}  // namespace qv::keelmend
