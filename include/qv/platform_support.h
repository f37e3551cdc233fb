// Which features a platform has, as it reports them and as the setup forms see them. A byte is
// named for what the forms do with it; the others are numbered by their place in PlatformSupport.
#pragma once

#include "qv/settings.h"
#include "uefi/base.h"
#include "uefi/variable.h"

namespace qv {

struct PlatformInfoBlock {
  uint8_t feature_8;
  uint8_t feature_9;
  uint8_t feature_11;
  uint8_t feature_12;
  uint8_t feature_14;
  uint8_t feature_15;
  uint8_t primary_battery;
  uint8_t secondary_battery;
  uint8_t management_engine;
  uint8_t embedded_controller;
  uint8_t raid;
  uint8_t legacy_ports[6];
  uint8_t tpm;
  uint8_t tpm_changeable;
  uint8_t second_mac_address;
  uint8_t feature_28;
  uint8_t feature_29;
  uint8_t feature_30;
  uint8_t first_mac_address;
  uint8_t feature_32;  // Known only at End-of-DXE.
  uint8_t runtime_intrusion[2];
  uint8_t feature_35;
  uint8_t reserved;
  uint8_t dust_filter;
  uint8_t feature_37;  // May change until End-of-DXE.
  uint8_t panel;
};
static_assert(sizeof(PlatformInfoBlock) == 32 && offsetof(PlatformInfoBlock, tpm) == 17 &&
              offsetof(PlatformInfoBlock, feature_32) == 24);

struct PlatformInfoProtocol {
  static constexpr Guid kGuid = "A1B8CF93-F8C0-440F-AF50-52EC4CF2A42E"_guid;
  Status(EFIAPI* GetPlatformInfo)(PlatformInfoBlock* block);
};

struct PlatformSupportRecord {
  uint8_t primary_battery;
  uint8_t secondary_battery;
  uint8_t reserved_2[2];
  uint8_t wireless;
  uint8_t reserved_5[2];
  uint8_t management_engine;  // Also selects how the microcode revision is read.
  uint8_t feature_8;
  uint8_t feature_9;
  uint8_t reserved_10;
  uint8_t feature_11;
  uint8_t feature_12;
  uint8_t reserved_13;
  uint8_t feature_14;
  uint8_t feature_15;
  uint8_t embedded_controller;  // 0: a Super I/O instead.
  uint8_t raid;
  uint8_t legacy_ports[6];  // In the order of LegacyPortOptionsRecord.
  uint8_t tpm;
  uint8_t tpm_changeable;
  uint8_t second_mac_address;
  uint8_t clear_password_jumper;
  uint8_t feature_28;
  uint8_t feature_29;
  uint8_t feature_30;
  uint8_t first_mac_address;
  uint8_t feature_32;
  uint8_t runtime_intrusion[2];
  uint8_t feature_35;
  uint8_t dust_filter;
  uint8_t feature_37;
  uint8_t panel;
};
static_assert(sizeof(PlatformSupportRecord) == 39 &&
              offsetof(PlatformSupportRecord, management_engine) == 7 &&
              offsetof(PlatformSupportRecord, embedded_controller) == 16 &&
              offsetof(PlatformSupportRecord, clear_password_jumper) == 27);
inline constexpr Variable<PlatformSupportRecord> kPlatformSupportVariable{
    u"PlatformSupport", kSettingsVariableGuid, kThisBootOnly};

}  // namespace qv
