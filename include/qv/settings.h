// The settings that setup edits and other drivers read. The platform creates the variables; each
// reader decides what a missing one means.
#pragma once

#include "uefi/base.h"
#include "uefi/variable.h"

namespace qv {

inline constexpr Guid kSettingsVariableGuid = "FB3B9ECE-4ABA-4933-B49D-B4D67D892351"_guid;
inline constexpr Guid kNetworkDnsVariableGuid = "6718CECF-D788-11E3-A200-78E7D1AF36D1"_guid;

// A check box or two-way choice that counts as on only when it holds exactly this value. Fields
// that are on for any value but zero are `Boolean`.
inline constexpr uint8_t kSettingOn = 1;

struct BootOptionsRecord {
  static constexpr unsigned kSecondsPerDelayStep = 5;
  static constexpr uint8_t kLongestDelayIndex = 12;

  uint8_t network_boot;  // kSettingOn or not
  uint8_t reserved;
  uint8_t fast_boot;  // kSettingOn or not
  uint8_t startup_delay_index;
  Boolean cd_rom_boot;
  Boolean usb_storage_boot;
};
static_assert(sizeof(BootOptionsRecord) == 6);
inline constexpr Variable<BootOptionsRecord> kBootOptionsVariable{u"QV_BootOptions",
                                                                  kSettingsVariableGuid};

struct SecurityOptionsRecord {
  uint16_t minimum_password_length;
  Boolean symbol_required;
  Boolean number_required;
  Boolean upper_case_required;
  Boolean lower_case_required;
  Boolean spaces_allowed;
  Boolean legacy_boot_available;
  uint8_t secure_boot_notice;  // Above 1, the Secure Boot form shows its notice.
  uint8_t uefi_ca_key_locked;  // kSettingOn greys out the UEFI CA key question.
  Boolean system_management_command;
  uint8_t honor_clear_password_jumper;  // kSettingOn or not
  Boolean admin_prompt_on_boot_menu;
  Boolean admin_prompt_on_system_recovery;
  Boolean admin_prompt_on_network_boot;
  Boolean admin_prompt_on_capsule_update;
};
static_assert(sizeof(SecurityOptionsRecord) == 16 &&
              offsetof(SecurityOptionsRecord, legacy_boot_available) == 7 &&
              offsetof(SecurityOptionsRecord, honor_clear_password_jumper) == 11);
inline constexpr Variable<SecurityOptionsRecord> kSecurityOptionsVariable{u"QV_SecurityOptions",
                                                                          kSettingsVariableGuid};

// Beeps sound only while both are set.
struct AudioAlertRecord {
  Boolean enabled;
  Boolean supported;
};
static_assert(sizeof(AudioAlertRecord) == 2);
inline constexpr Variable<AudioAlertRecord> kAudioAlertVariable{u"QV_AudioAlert",
                                                                kSettingsVariableGuid};

enum class OptionRomLaunchPolicy : uint8_t { kAllLegacy, kAllUefi, kAllUefiExceptVideo };
enum class WakeOnLan : uint8_t { kDisabled, kBootToNetwork, kBootToHardDrive, kNormalBootOrder };

struct DeviceOptionsRecord {
  Boolean embedded_lan;
  Boolean num_lock_at_boot;
  uint8_t reserved;
  OptionRomLaunchPolicy option_rom_launch_policy;
  WakeOnLan wake_on_lan;
};
static_assert(sizeof(DeviceOptionsRecord) == 5);
inline constexpr Variable<DeviceOptionsRecord> kDeviceOptionsVariable{u"QV_DeviceOptions",
                                                                      kSettingsVariableGuid};

// What a user may do to the power-on password at its prompt.
enum class PowerOnPasswordPolicy : uint8_t { kNoChange, kChangeOnly, kChangeOrDelete };

struct PowerOnPasswordOptionsRecord {
  PowerOnPasswordPolicy change_policy;
  uint8_t required_on_lan_wake;  // kSettingOn or not
};
static_assert(sizeof(PowerOnPasswordOptionsRecord) == 2);
inline constexpr Variable<PowerOnPasswordOptionsRecord> kPowerOnPasswordOptionsVariable{
    u"EA43BE5C", kSettingsVariableGuid};

// Whether the administrator is among the users offered at power-on.
inline constexpr Variable<Boolean> kAdminAtPowerOnAuthPolicyVariable{u"AdminAtPowerOnAuthPolicy",
                                                                     kSettingsVariableGuid};

struct LegacyPortOptionsRecord {
  Boolean serial_a;
  Boolean serial_b;
  Boolean serial_c;
  Boolean serial_d;
  Boolean parallel_a;
  Boolean parallel_b;
};
static_assert(sizeof(LegacyPortOptionsRecord) == 6);
inline constexpr Variable<LegacyPortOptionsRecord> kLegacyPortOptionsVariable{
    u"LegacyPortOptions", kSettingsVariableGuid};

struct TpmOptionsRecord {
  Boolean device_available;
  Boolean enabled;
  Boolean clear_on_next_boot;
  uint8_t reserved;
};
static_assert(sizeof(TpmOptionsRecord) == 4);
inline constexpr Variable<TpmOptionsRecord> kTpmOptionsVariable{u"TpmOptions",
                                                                kSettingsVariableGuid};

inline constexpr Variable<Boolean> kS5MaxPowerSavingsVariable{u"S5MaxPowerSavings",
                                                              kSettingsVariableGuid};
inline constexpr Variable<Boolean> kPowerOnFromKeyboardVariable{u"PwrOnFromKBPort",
                                                                kSettingsVariableGuid};

struct HddOptionsRecord {
  static constexpr uint8_t kRaidMode = 2;

  uint8_t controller_mode;
  uint8_t reserved;
};
static_assert(sizeof(HddOptionsRecord) == 2);
inline constexpr Variable<HddOptionsRecord> kHddOptionsVariable{u"HddOptions",
                                                                kSettingsVariableGuid};

struct TagsRecord {
  char16_t asset_tracking_number[81];
  char16_t ownership_tag[81];
};
static_assert(sizeof(TagsRecord) == 324);
inline constexpr Variable<TagsRecord> kTagsVariable{u"QV_TAGS", kSettingsVariableGuid};

// The four switches of OS recovery.
struct QvZorRecord {
  Boolean recovery_enabled;
  Boolean recover_from_network;
  Boolean recover_after_boot_failure;
  Boolean prompt_before_boot_failure_recovery;
};
static_assert(sizeof(QvZorRecord) == 4);
inline constexpr Variable<QvZorRecord> kQvZorVariable{u"QvZor", kSettingsVariableGuid};
// The copy that replicated setup works on.
inline constexpr Variable<QvZorRecord> kQvZorCopyVariable{u"QvZorF10Repset", kSettingsVariableGuid};

}  // namespace qv
