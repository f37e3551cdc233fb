#include "drivers/os-recovery/keelmend/search.h"

#include "drivers/os-recovery/keelmend/disk_formats.h"
#include "drivers/os-recovery/keelmend/legacy_recovery.h"
#include "lib/boot-manager/devices.h"
#include "lib/uefi/dxe/disk.h"
#include "lib/uefi/dxe/file.h"
#include "lib/uefi/dxe/handles.h"
#include "lib/uefi/variables.h"

namespace qv::keelmend {
namespace {

bool HoldsLoader(Handle volume) {
  const Result<File> root = File::OpenFileSystemRoot(volume);
  return root && (root->Open(kOsLoaderPath) || root->Open(kRecoveryLoaderPath));
}

Result<bool> IsRecoveryPartition(BlockIoProtocol& disk, Lba start) {
  const PoolBytes boot_sector = TRY(ReadBlock(disk, start));
  const DiskExtent extent = TRY(NtfsVolumeRecordLba(boot_sector, start, disk.media->last_block));
  const PoolBytes record = TRY(ReadBlocks(disk, extent.lba, extent.size));
  return HasRecoveryLabel(record);
}

// Returns its start.
Result<uint32_t> FindRecoveryPartition(BlockIoProtocol& disk) {
  const PoolBytes first_block = TRY(ReadBlock(disk, 0));
  for (const std::optional<uint32_t> start : CandidatePartitions(first_block)) {
    if (start && IsRecoveryPartition(disk, *start).ValueOr(false)) return *start;
  }
  return Status::kNotFound;
}

bool IsFallbackDisk(Handle handle) {
  return !IsGptPartitionHandle(handle) && HasProtocol<StorageSecurityCommandProtocol>(handle);
}

}  // namespace

Status ForgetRecoveryFinds() {
  for (const auto* variable : {&kGptRecoveryHandleVariable, &kMbrRecoveryHandleVariable}) {
    const Status forgotten = DeleteVariable(*variable);
    if (forgotten.IsError() && forgotten != Status::kNotFound) return forgotten;
  }
  return Status::kSuccess;
}

bool FindGptRecoveryVolume() {
  for (const Handle volume : HandlesWith<SimpleFileSystemProtocol>().ValueOr({})) {
    if (!IsGptPartitionHandle(volume) || !HoldsLoader(volume)) continue;
    Ignore(WriteTrustedVariable(kGptRecoveryHandleVariable, volume));
    return true;
  }
  return false;
}

bool FindMbrRecoveryDisk() {
  Ignore(SetLegacyRecoveryLba(MailboxOperation::kClear));

  Handle found = nullptr;
  for (const Handle handle : HandlesWith<BlockIoProtocol>().ValueOr({})) {
    auto* disk = ProtocolOn<BlockIoProtocol>(handle);
    if (!disk) continue;
    if (const Result<uint32_t> start = FindRecoveryPartition(*disk)) {
      Ignore(SetLegacyRecoveryLba(MailboxOperation::kStore, *start));
      found = handle;
      break;
    }
    if (!found && IsFallbackDisk(handle)) found = handle;
  }

  if (found) Ignore(WriteTrustedVariable(kMbrRecoveryHandleVariable, found));
  return found != nullptr;
}

}  // namespace qv::keelmend
