// What manufacturing and the firmware build record about a machine. A text ends at its first NUL or
// at the end of its slot.
#pragma once

#include "uefi/base.h"
#include "uefi/variable.h"

namespace qv {

inline constexpr Guid kFactoryVariableGuid = "20AB3EB1-3C8F-4A4C-B87E-372426066D97"_guid;
inline constexpr Guid kBornOnDateVariableGuid = "8C372886-D814-4E20-A7C9-88F1A76295FA"_guid;

// A UUID that has not been set.
inline constexpr Guid kBlankUuid = "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF"_guid;

// The machine-unique data.
struct MudRecord {
  char16_t serial_number[33];
  char16_t sku_number[49];
  char16_t family[49];
  char16_t baseboard_serial_number[15];
  char16_t product_name[41];
  Guid system_uuid;
};
static_assert(sizeof(MudRecord) == 390 && offsetof(MudRecord, sku_number) == 66 &&
              offsetof(MudRecord, family) == 164 &&
              offsetof(MudRecord, baseboard_serial_number) == 262 &&
              offsetof(MudRecord, product_name) == 292 && offsetof(MudRecord, system_uuid) == 374);
inline constexpr Variable<MudRecord> kMudVariable{u"QV_MUD", kFactoryVariableGuid};

// Takes the place of MudRecord::system_uuid unless it is blank.
inline constexpr Variable<Guid> kUuidOverrideVariable{u"E83D2AA9", kFactoryVariableGuid};

// The feature byte and the build id are written only by SMM, on a FactoryWriteRequest.
struct FactoryConfigRecord {
  char16_t text[250];
};
static_assert(sizeof(FactoryConfigRecord) == 500);
inline constexpr Variable<FactoryConfigRecord> kFactoryConfigVariable{u"FactoryConfig",
                                                                      kFactoryVariableGuid};

struct BuildIdRecord {
  char16_t text[56];
};
static_assert(sizeof(BuildIdRecord) == 112);
inline constexpr Variable<BuildIdRecord> kBuildIdVariable{u"BuildId", kFactoryVariableGuid};

// Written by the platform alone. The `reserved` bytes are its own.
struct FactoryConfigFlagsRecord {
  static constexpr uint8_t kFullRecoveryProfile = 5;

  uint8_t reserved_0[2];
  uint8_t persistence_module_disabled;  // Picks the "Permanent Disable" status line.
  uint8_t reserved_3;
  uint8_t hide_tpm;  // 1 hides the TPM form.
  uint8_t reserved_5[9];
  uint8_t hide_network_update;  // 1 hides everything about BIOS updates from the network.
  uint8_t reserved_15[3];
  uint8_t recovery_profile;  // kFullRecoveryProfile turns every recovery switch on by default.
  Boolean factory_dialogs;   // With the platform's factory-dialog PCD: the factory dialog mode.
  uint8_t reserved_20[4];
  Boolean factory_mode;  // OS recovery stays idle.
  uint8_t reserved_25;
};
static_assert(sizeof(FactoryConfigFlagsRecord) == 26 &&
              offsetof(FactoryConfigFlagsRecord, hide_network_update) == 14 &&
              offsetof(FactoryConfigFlagsRecord, recovery_profile) == 18 &&
              offsetof(FactoryConfigFlagsRecord, factory_mode) == 24);
inline constexpr Variable<FactoryConfigFlagsRecord> kFactoryConfigFlagsVariable{
    u"FactoryConfigFlags", kFactoryVariableGuid};

// ASCII digits without terminators.
struct BornOnDateRecord {
  char year[4];
  char month[2];
  char day[2];
};
static_assert(sizeof(BornOnDateRecord) == 8);
inline constexpr Variable<BornOnDateRecord> kBornOnDateVariable{u"BornOnDate",
                                                                kBornOnDateVariableGuid};

// The payload of the GUID HOB that the pre-memory phase leaves.
inline constexpr Guid kBiosIdHobGuid = "7AADA700-E975-4B8A-BF33-EFB943412A49"_guid;

struct BiosIdRecord {
  uint8_t reserved[0x240];
  char bios_name[16];
  uint32_t release_year;
  uint16_t release_month;
  uint16_t release_day;
  uint16_t release_major;
  uint16_t release_minor;
  uint16_t build_number;
  uint16_t version_major;
};
static_assert(sizeof(BiosIdRecord) == 0x260 && offsetof(BiosIdRecord, release_year) == 0x250);

}  // namespace qv
