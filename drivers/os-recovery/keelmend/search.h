// The search of the disks. Whatever cannot be read is passed over.
#pragma once

#include "qv/settings.h"

namespace qv::keelmend {

inline constexpr char16_t kOsLoaderPath[] = u"EFI\\Microsoft\\Boot\\bootmgfw.efi";
inline constexpr char16_t kRecoveryLoaderPath[] = u"EFI\\QV\\SystemRecovery\\bootmgfw.efi";

// What the last search of this boot has found: a file system, or a whole disk.
inline constexpr Variable<Handle> kGptRecoveryHandleVariable{
    u"Gpt_OS_Recovery_Handle", kSettingsVariableGuid, kBootServiceAccess};
inline constexpr Variable<Handle> kMbrRecoveryHandleVariable{
    u"Mbr_OS_Recovery_Handle", kSettingsVariableGuid, kBootServiceAccess};

// A search starts from nothing, since what the one before it found may have gone since.
Status ForgetRecoveryFinds();

// Records the first GPT partition that holds either loader.
bool FindGptRecoveryVolume();

// Records the first disk with a recovery partition, whose start goes into the mailbox. Failing
// that, it records the first disk that takes storage-security commands, since a locked one cannot
// show its partitions, and leaves the mailbox clear.
bool FindMbrRecoveryDisk();

}  // namespace qv::keelmend
