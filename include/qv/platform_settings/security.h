// Security settings that setup edits or shows, and that only the platform reads.
#pragma once

#include "qv/settings.h"

namespace qv {

enum class RecoveryPolicy : uint8_t { kAutomatic, kManual };
enum class CoverSensorPolicy : uint8_t { kDisabled, kNotifyUser, kRequirePassword };
enum class VelmoraState : uint8_t { kInactive, kActive, kPermanentlyDisabled, kSuspended };

inline constexpr Variable<Boolean> kPhysicalPresenceInterfaceVariable{u"A3521D6A",
                                                                      kSettingsVariableGuid};
inline constexpr Variable<Boolean> kConfirmTpmChangesVariable{u"TpmPolicy", kSettingsVariableGuid};
inline constexpr Variable<Boolean> kPersistenceModuleActiveVariable{u"TheftRecoveryState",
                                                                    kSettingsVariableGuid};
inline constexpr Variable<std::array<uint8_t, 2>> kPersistenceModuleDisableVariable{
    u"TheftRecoveryUserDisable", kSettingsVariableGuid};

struct LidmoorRecord {
  Boolean cover_locked;
  CoverSensorPolicy sensor_policy;
  Boolean record_while_off;
  uint8_t reserved;
};
static_assert(sizeof(LidmoorRecord) == 4);
inline constexpr Variable<LidmoorRecord> kLidmoorVariable{u"LidmoorInfo", kSettingsVariableGuid};

struct PartitionTableCopyRecord {
  Boolean keep_copy;
  uint8_t reserved;
};
inline constexpr Variable<PartitionTableCopyRecord> kMbrCopyVariable{u"QV_MbrSaveRestore",
                                                                     kSettingsVariableGuid};
inline constexpr Variable<PartitionTableCopyRecord> kGptCopyVariable{u"QV_GptSaveRestore",
                                                                     kSettingsVariableGuid};
inline constexpr Variable<RecoveryPolicy> kPartitionRecoveryPolicyVariable{
    u"QV_MbrGptRecoveryPolicy", kSettingsVariableGuid};

struct BlockSidRecord {
  Boolean allow_authentication;
  uint8_t reserved;
};
static_assert(sizeof(BlockSidRecord) == 2);
inline constexpr Variable<BlockSidRecord> kBlockSidVariable{u"BlockSidAuthSetup",
                                                            kSettingsVariableGuid};

struct DiskwardRecord {
  Boolean automatic_on_ata_drive;
  Boolean automatic_on_encrypting_drive;
  uint8_t reserved[10];
};
static_assert(sizeof(DiskwardRecord) == 12);
inline constexpr Variable<DiskwardRecord> kDiskwardVariable{u"QV_Diskward", kSettingsVariableGuid};

struct ArdentineRecord {
  Boolean verify_at_every_boot;
  RecoveryPolicy data_recovery_policy;
  Boolean lock_bios_version;
  uint8_t reserved[3];
};
static_assert(sizeof(ArdentineRecord) == 6);
inline constexpr Variable<ArdentineRecord> kArdentineVariable{u"QV_ArdentineSetup",
                                                              kSettingsVariableGuid};

inline constexpr Variable<Boolean> kPromptOnNetworkControllerChangeVariable{u"ArdentineGbeConfig",
                                                                            kSettingsVariableGuid};
inline constexpr Variable<Boolean> kBiosDataLockVariable{u"BiosDataLock", kSettingsVariableGuid};
inline constexpr Variable<Boolean> kProtectSecureBootKeysVariable{u"A8F1FED6",
                                                                  kSettingsVariableGuid};
inline constexpr Variable<Boolean> kReportRepairsVariable{u"B72460CE", kSettingsVariableGuid};

struct IntrusionDetectionRecord {
  Boolean detect;
  Boolean block;
};
static_assert(sizeof(IntrusionDetectionRecord) == 2);
inline constexpr Variable<IntrusionDetectionRecord> kIntrusionDetectionVariable{
    u"IntrusionDetectionConfiguration", kSettingsVariableGuid};

struct EbamRecord {
  Boolean enabled;
  Boolean local_key_present;
};
static_assert(sizeof(EbamRecord) == 2);
inline constexpr Variable<EbamRecord> kEbamVariable{u"VaveConfiguration", kSettingsVariableGuid};

inline constexpr Variable<VelmoraState> kVelmoraStateVariable{u"VeskConfiguration",
                                                              kSettingsVariableGuid};

inline constexpr Variable<Boolean> kUefiCaKeyEnabledVariable{u"UefiCAState", kSettingsVariableGuid};
inline constexpr Variable<Boolean> kUefiCaAllowDisableVariable{u"UefiCaAllowDisable",
                                                               kSettingsVariableGuid};
inline constexpr Variable<Boolean> kDeviceGuardVariable{u"DeviceGuardState", kSettingsVariableGuid};

struct SecurityPatchRecord {
  Boolean spectre_variant_2;
  uint8_t reserved[7];
};
static_assert(sizeof(SecurityPatchRecord) == 8);
inline constexpr Variable<SecurityPatchRecord> kSecurityPatchVariable{u"AmdSecurityPatch",
                                                                      kSettingsVariableGuid};

}  // namespace qv
