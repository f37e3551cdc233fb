#include "drivers/os-recovery/keelmend/legacy_recovery.h"

#include "lib/boot-manager/bbs.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/uefi/dxe/device_path.h"
#include "lib/uefi/hardware.h"

namespace qv::keelmend {
namespace {

using Mailbox = LegacyRecoveryMailbox;

Mailbox Apply(MailboxOperation operation, Mailbox mailbox, uint32_t start_lba) {
  switch (operation) {
    case MailboxOperation::kClear:
      return {.armed = false, .start_lba = Mailbox::kNoPartition};
    case MailboxOperation::kStore:
      mailbox.start_lba = start_lba;
      break;
    case MailboxOperation::kArm:
      if (mailbox.start_lba != Mailbox::kNoPartition) mailbox.armed = true;
      break;
  }
  return mailbox;
}

bool IsEntryOfDisk(const BbsEntry& entry, size_t index, DevicePath disk) {
  if (const std::optional<SataNode> sata = disk.Find<SataNode>()) {
    return SataPortOf(entry) == uint32_t{sata->hba_port} &&
           entry.ibv2 == sata->port_multiplier_port &&
           IsSamePciLocation(disk, PciLocationOf(entry));
  }
  if (disk.Has<NvmeNamespaceNode>()) {
    return IsNvmeEntry(entry) && IsSamePciLocation(disk, PciLocationOf(entry));
  }
  // Such a disk hangs from a controller that boots through its option ROM.
  return disk.Has<HardwareVendorNode>() && kBbsOptionRomIndexes.Contains(index);
}

std::optional<size_t> FindBbsIndex(std::span<const BbsEntry> table, DevicePath disk) {
  for (size_t index = 0; index < table.size(); ++index) {
    if (IsEntryOfDisk(table[index], index, disk)) return index;
  }
  return std::nullopt;
}

}  // namespace

Status SetLegacyRecoveryLba(MailboxOperation operation, uint32_t start_lba) {
  auto* region = TRY(Require<LegacyRegion2Protocol>());
  uint32_t granularity = 0;
  TRY(region->UnLock(region, Mailbox::kRangeStart, Mailbox::kRangeSize, &granularity));
  const MutableBytes memory = PhysicalMemory(Mailbox::kAddress, sizeof(Mailbox));
  CopyMemBounded(memory, BytesOf(Apply(operation, LoadRecord<Mailbox>(memory), start_lba)));
  return region->Lock(region, Mailbox::kRangeStart, Mailbox::kRangeSize, &granularity);
}

Status LegacyBootRecoveryDisk(OptionBooter& booter, Handle disk) {
  const BbsInfo bios = TRY(GetBbsInfo());
  const std::optional<DevicePath> path = DevicePathOf(disk);
  if (!path) return Status::kNotFound;
  if (!bios.has_hdd_info) return Status::kSuccess;
  const std::optional<size_t> index = FindBbsIndex(bios.table, *path);
  if (!index) return Status::kSuccess;

  for (LoadOptionRecord& option : ReadReadableLoadOptions().ValueOr({})) {
    if (BbsIndexOf(option) == index) booter.BootOptionWithHooks(option);
  }
  return Status::kDeviceError;
}

}  // namespace qv::keelmend
