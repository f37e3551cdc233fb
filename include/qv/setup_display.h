// The flags that tell the setup forms what to hide or grey out. The setup pages create them on
// every start; the platform's front end keeps most of them up to date.
#pragma once

#include "qv/settings.h"
#include "uefi/base.h"
#include "uefi/system_table.h"
#include "uefi/variable.h"

namespace qv {

struct SetupMemFlagsRecord {
  Boolean value_is_split;  // The continuation line of a long value is shown.
  uint8_t feature_byte_lines;
  Boolean advanced_view;
  Boolean raid_mode;
  Boolean show_smbios_uuid;
};
static_assert(sizeof(SetupMemFlagsRecord) == 5);
inline constexpr Variable<SetupMemFlagsRecord> kSetupMemFlagsVariable{
    u"SetupMemFlags", kSettingsVariableGuid, kThisBootOnly};

struct SetupMiscMemFlagsRecord {
  Boolean settings_editable;
  Boolean admin_password_set;
  Boolean power_on_password_set;
  uint8_t reserved;
  Boolean fast_boot_locked;
  Boolean password_change_pending;
};
static_assert(sizeof(SetupMiscMemFlagsRecord) == 6);
inline constexpr Variable<SetupMiscMemFlagsRecord> kSetupMiscMemFlagsVariable{
    u"SetupMiscMemFlags", kSettingsVariableGuid, kThisBootOnly};

struct SecurityMemFlagsRecord {
  Boolean tpm_editable;
  uint8_t reserved[2];
  // The Secure Boot key actions, which grey each other out, and their notice.
  Boolean import_custom_keys;
  Boolean clear_keys;
  Boolean reset_keys;
  Boolean disables_secure_boot;
  Boolean prompts_bypassed;
  Boolean device_guard_available;
  Boolean secure_boot_keys_editable;
};
static_assert(sizeof(SecurityMemFlagsRecord) == 10 &&
              offsetof(SecurityMemFlagsRecord, prompts_bypassed) == 7);
inline constexpr Variable<SecurityMemFlagsRecord> kSecurityMemFlagsVariable{
    u"SecurityMemFlags", kSettingsVariableGuid, kThisBootOnly};

struct MudAndSysIdsDisplayRecord {
  Boolean machine_data_locked;
  Boolean system_ids_locked;
};
static_assert(sizeof(MudAndSysIdsDisplayRecord) == 2);
inline constexpr Variable<MudAndSysIdsDisplayRecord> kMudAndSysIdsDisplayVariable{
    u"MudAndSysIdsDisplay", kSettingsVariableGuid, kThisBootOnly};

struct RestoreApplyDisplayRecord {
  Boolean restore_from_usb_locked;
  Boolean save_custom_locked;
  Boolean apply_custom_locked;
  Boolean apply_factory_locked;
};
static_assert(sizeof(RestoreApplyDisplayRecord) == 4);
inline constexpr Variable<RestoreApplyDisplayRecord> kRestoreApplyDisplayVariable{
    u"RestoreApplyDisplay", kSettingsVariableGuid, kThisBootOnly};

struct PwDisplayRecord {
  Boolean admin_password_locked;
  Boolean power_on_password_locked;
};
static_assert(sizeof(PwDisplayRecord) == 2);
inline constexpr Variable<PwDisplayRecord> kPwDisplayVariable{u"PwDisplay", kSettingsVariableGuid,
                                                              kThisBootOnly};

struct SecurePlatformManagementDisplayRecord {
  Boolean disable_ebam_locked;
  Boolean clear_ebam_keys_locked;
  Boolean unprovision_locked;
};
static_assert(sizeof(SecurePlatformManagementDisplayRecord) == 3);
inline constexpr Variable<SecurePlatformManagementDisplayRecord>
    kSecurePlatformManagementDisplayVariable{u"SecurePlatformManagementDisplay",
                                             kSettingsVariableGuid, kThisBootOnly};

struct QvCpuFlagsRecord {
  Boolean processor_present[2];
  uint16_t memory_device_count[2];  // For each memory array.
};
static_assert(sizeof(QvCpuFlagsRecord) == 6);
inline constexpr Variable<QvCpuFlagsRecord> kQvCpuFlagsVariable{
    u"QvCpuFlags", kSettingsVariableGuid, kThisBootOnly};

// When this firmware first showed its system information.
inline constexpr Variable<Time> kBiosInstallDateVariable{u"BiosInstallDate", kSettingsVariableGuid};

// A system management command is being carried out, which stands in for the administrator.
inline constexpr Variable<Boolean> kSmcInProgressVariable{u"SmcInProgress", kSettingsVariableGuid};

}  // namespace qv
