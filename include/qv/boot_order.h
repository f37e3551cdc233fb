// The two stored boot orders, and what the boot-order engine publishes about them.
#pragma once

#include "qv/settings.h"
#include "uefi/base.h"
#include "uefi/variable.h"

namespace qv {

// Only the first `count` slots mean anything. The OS can write the variable, so check a record
// before trusting it. `option` is misaligned: index it, and never take a reference or span.
struct [[gnu::packed]] BootOrderRecord {
  static constexpr size_t kCapacity = 25;

  uint16_t count;
  // position[k] is the one-based slot of the entry that is to come k-th. Setup permutes these; the
  // next full boot moves the entries to match and makes them 1, 2, 3... again.
  uint8_t position[kCapacity];
  // Boot#### numbers.
  uint16_t option[kCapacity];
  // The list takes part in booting. Only setup changes it.
  Boolean list_enabled;
  // The user has reordered the list since it was last rebuilt from defaults.
  Boolean user_ordered;
  // enabled[i] belongs to option[i] and moves with it.
  Boolean enabled[kCapacity];
};
static_assert(sizeof(BootOrderRecord) == 104 && offsetof(BootOrderRecord, position) == 2 &&
              offsetof(BootOrderRecord, option) == 27 &&
              offsetof(BootOrderRecord, list_enabled) == 77 &&
              offsetof(BootOrderRecord, enabled) == 79);

inline constexpr Variable<BootOrderRecord> kUefiBootOrderVariable{u"QV_UefiBootOrder",
                                                                  kSettingsVariableGuid};
inline constexpr Variable<BootOrderRecord> kLegacyBootOrderVariable{u"QV_LegacyBootOrder",
                                                                    kSettingsVariableGuid};

// Persistent texts in the settings namespace, with their terminators. A marshal text has a line for
// each entry's category; a Disk0Map text has the entries' device paths.
inline constexpr char16_t kUefiMarshalName[] = u"UEFI_STRING_MARSHAL";
inline constexpr char16_t kLegacyMarshalName[] = u"LEGACY_STRING_MARSHAL";
inline constexpr char16_t kUefiDisk0MapName[] = u"QV_Disk0MapForUefiBootOrder";
inline constexpr char16_t kLegacyDisk0MapName[] = u"QV_Disk0MapForLegacyBootOrder";

// The optional data of every UEFI option that this firmware creates.
inline constexpr Guid kAutoCreatedOptionGuid = "8108AC4E-9F11-4D59-850E-E21A522C59B2"_guid;

// The namespace of "HDDP", the cache of expanded hard-drive paths.
inline constexpr Guid kHddpVariableGuid = "FAB7E9E1-39DD-4F2B-8408-E20E906CB6DE"_guid;

// Marker, from the platform's boot manager: each installation settles the boot orders.
struct BootOrderTriggerProtocol {
  static constexpr Guid kGuid = "2C9BCC51-3E9D-4EFE-9BC3-E5823DE6F6C0"_guid;
};

// Named events, installed and at once uninstalled: the order is settled.
struct UefiBootOrderReadyEvent {
  static constexpr Guid kGuid = "55E74ABC-B433-4BD1-8B98-EFBDCBD9E85A"_guid;
};
struct LegacyBootOrderReadyEvent {
  static constexpr Guid kGuid = "680FD8D3-F70B-44A3-994A-892D2A242906"_guid;
};

// Labels of the volumes that are never searched for a default boot file.
struct BootNameListProtocol {
  static constexpr Guid kGuid = "7D3EDD82-80E4-49B8-B56C-A5813FE4E324"_guid;
  // Copies the name. `capacity` counts characters with the terminator; a longer name is kept empty.
  Status(EFIAPI* BootNameListAdd)(const char16_t* name, size_t capacity);
  // Case-sensitive.
  Boolean(EFIAPI* BootNameListContains)(const char16_t* name);
};

struct ProtectedVariableEntry {
  const Guid* vendor;
  const char16_t* name;
};

// The variables that the platform should protect. Published before SMM is locked, or not at all.
struct ProtectedVariableListProtocol {
  static constexpr Guid kGuid = "686AC17A-0D8E-41B1-8139-66BFE78A8032"_guid;
  uint64_t count;
  const ProtectedVariableEntry* entries;
};

}  // namespace qv
