// Handing a recovery partition over to the legacy BIOS.
#pragma once

#include "lib/boot-manager/boot.h"

namespace qv::keelmend {

enum class MailboxOperation : uint8_t {
  kClear,
  kStore,  // The only one that takes `start_lba`.
  kArm,    // A mailbox that names no partition stays as it is.
};

Status SetLegacyRecoveryLba(MailboxOperation operation, uint32_t start_lba = 0);

// Tries each legacy boot option of the disk, and then answers kDeviceError. For a disk that the
// legacy BIOS does not know it does nothing, and succeeds.
Status LegacyBootRecoveryDisk(OptionBooter& booter, Handle disk);

}  // namespace qv::keelmend
