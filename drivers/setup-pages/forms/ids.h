// The fixed numbers of the setup forms. Those that other drivers use are in qv/setup_forms.h.
#pragma once

#include "qv/setup_forms.h"
#include "uefi/ifr.h"

namespace qv::setup_pages {

// The first page of every form set.
inline constexpr FormId kRootForm = 1;

// Main.
enum : FormId {
  kSystemInformationForm = 2,
  kAdvancedInformationForm = 3,
  kIgnoreChangesForm = 4,
  kApplyFactoryDefaultsForm = 5,
  kApplyCustomDefaultsForm = 6,
  kMachineDataForm = 7,
  kSystemIdsForm = 8,
  kReplicatedSetupForm = 9,
  kUpdateBiosForm = 10,
  kSaveCustomDefaultsForm = 11,
  kDateAndTimeForm = 12,
  kEventLogOptionsForm = 13,
  kUpdatePreferencesForm = 0x8011,
  kNetworkConfigurationForm = 0x8013,
};

// Security.
enum : FormId {
  kPasswordPoliciesForm = 2,
  kTpmForm = 3,
  kRestoreSecurityForm = 7,
  kSelectAtaDriveForm = 8,
  kAtaDiskwardForm = 9,
  kSelectEncryptingDriveForm = 10,
  kArdentineForm = 11,
  kDriveUtilitiesForm = 12,
  kSpmForm = 13,
  kEncryptingDiskwardForm = 14,
  kAdminPoliciesForm = 15,
  kLidmoorForm = 0x9420,
};

// Advanced.
enum : FormId {
  kBootOptionsForm = 2,
  kSystemOptionsForm = 5,
  kBuiltInDevicesForm = 6,
  kPortOptionsForm = 7,
  kOptionRomPolicyForm = 8,
  kGraphicsForm = 9,
  kSecureBootForm = 11,
  kScheduledPowerOnForm = 12,
  kLanguageForm = 13,
  kOriskelForm = 15,
  kNetworkSettingsForm = 18,
  kPowerManagementForm = 0x8004,
  kRemoteDiagnosticsForm = 0x8014,
};

// The places where other drivers insert lines.
enum : ifr::LabelId {
  kInformationLabel = 0x0F,
  kAtaDrivesLabel = 0x0A,
  kEncryptingDrivesLabel = 0x01,
  kEncryptingDrivesEndLabel = 0x02,
  kAdvancedLinksLabel = 0x01,
  kLegacyListLabel = 0x03,
  kUefiListLabel = 0x04,
  kBuiltInDevicesLabel = 0x3F,
  kPortsLabel = 0x86F0,
  kGraphicsLabel = 0x0A,
};

inline constexpr VarStoreId kLegacyOrderVarstore = 8;
inline constexpr VarStoreId kUefiOrderVarstore = 9;

// Questions that the setup pages serve themselves.
enum : QuestionId {
  kSystemDiagnosticsQuestion = 0x1001,
  kFirmwareUpdateLocalQuestion = 0x1002,
  kSaveCustomDefaultsQuestion = 0x1003,
  kApplyCustomDefaultsQuestion = 0x1004,
  kApplyFactoryDefaultsQuestion = 0x1005,
  kSaveChangesQuestion = 0x1007,
  kFeatureByteQuestion = 0x1008,
  kBuildIdQuestion = 0x1009,
  kSerialNumberQuestion = 0x100A,
  kSkuNumberQuestion = 0x100B,
  kProductFamilyQuestion = 0x100C,
  kBoardSerialNumberQuestion = 0x100D,
  kProductNameQuestion = 0x100E,
  kAssetTrackingNumberQuestion = 0x2000,
  kOwnershipTagQuestion = 0x2005,
  kChangePowerOnPasswordQuestion = 0x2014,
  kChangeAdminPasswordQuestion = 0x2015,
  kRestoreSecurityQuestion = 0x201C,
  kRestoreSecurityYesQuestion = 0x201D,
  kCreateAdminPasswordQuestion = 0x2027,
  kCreatePowerOnPasswordQuestion = 0x2028,
  kFastBootQuestion = 0x3002,
  kSmbiosUuidQuestion = 0x302D,
  kOptionRomManagementQuestion = 0xF001,
};

// "Wake On LAN" on a platform that has no handler for it.
inline constexpr QuestionId kPlainWakeOnLanQuestion = 127;

// Questions that are left to the platform's handlers.
enum : QuestionId {
  kStartupDelayQuestion = 0x000F,
  kAdminOnBootMenuQuestion = 0x0013,
  kAdminOnRecoveryQuestion = 0x0014,
  kAdminOnNetworkBootQuestion = 0x0015,
  kAdminOnCapsuleUpdateQuestion = 0x0016,
  kAdminAtPowerOnQuestion = 0x0017,
  kAudioAlertsQuestion = 0x0018,
  kClearEventLogQuestion = 0x0022,
  kPowerButtonOverrideQuestion = 0x007A,
  kBackupToUsbQuestion = 0x100F,
  kRestoreFromUsbQuestion = 0x1010,
  kTpmDeviceQuestion = 0x2016,
  kTpmStateQuestion = 0x2017,
  kClearTpmQuestion = 0x2018,
  kClearKeysQuestion = 0x201A,
  kResetKeysQuestion = 0x201B,
  kAtaSetMasterQuestion = 0x201E,
  kAtaEnableQuestion = 0x201F,
  kAtaDisableQuestion = 0x2020,
  kAtaChangeUserQuestion = 0x2021,
  kAtaChangeMasterQuestion = 0x2022,
  kDataRecoveryPolicyQuestion = 0x2023,
  kRestoreNetworkControllerQuestion = 0x2024,
  kSettingsProtectionQuestion = 0x2025,
  kAtaAutomaticQuestion = 0x2026,
  kDeactivateVelmoraQuestion = 0x2029,
  kUnprovisionSpmQuestion = 0x202A,
  kEncryptingAutomaticQuestion = 0x2030,
  kKeyboardLayoutQuestion = 0x3004,
  kDustFilterQuestion = 0x3005,
  kConfigureRaidQuestion = 0x3010,
  kMinimumBiosVersionQuestion = 0x3017,
  kImportKeysQuestion = 0x3019,
  kAtaContinueQuestion = 0x301B,
  kEncryptingEnableQuestion = 0x3028,
  kEncryptingDisableQuestion = 0x3029,
  kEncryptingChangeUserQuestion = 0x302A,
  kEncryptingChangeMasterQuestion = 0x302B,
  kEncryptingContinueQuestion = 0x302C,
  kDisableEbamQuestion = 0x310A,
  kClearEbamKeysQuestion = 0x310B,
  kCheckWebQuestion = 0x7002,
  kEditCustomUrlQuestion = 0x7003,
  kTestConnectionQuestion = 0x7005,
  kCheckNetworkQuestion = 0x7006,
  kDownloadAddressQuestion = 0x7007,
  kRunRemoteDiagnosticsQuestion = 0x7008,
  kUploadAddressQuestion = 0x7009,
  kUsernameQuestion = 0x700A,
  kPasswordQuestion = 0x700B,
  kLastResultQuestion = 0x700E,
  kEditProxyQuestion = 0x7100,
  kDnsAddressesQuestion = 0x7101,
  kIpv4AddressQuestion = 0x7103,
  kIpv4SubnetMaskQuestion = 0x7104,
  kIpv4GatewayQuestion = 0x7105,
  kIpv4ConfigurationQuestion = 0x7106,
  kS5MaxPowerSavingsQuestion = 0x9405,
  kPowerOnFromKeyboardQuestion = 0x9406,
  kLidmoorQuestion = 0x940B,
  kMicrophoneQuestion = 0x9518,
};

inline constexpr QuestionId kExpansionSlotQuestions[] = {0x9400, 0x9401, 0x9402, 0x9403,
                                                         0x9404, 0x9407, 0x940A};

}  // namespace qv::setup_pages
