// Settings of start-up, the processor, power and language. Setup edits them, and only the platform
// reads them.
#pragma once

#include "qv/factory.h"
#include "qv/settings.h"

namespace qv {

enum class AfterPowerLoss : uint8_t { kPowerOff, kPowerOn, kPreviousState };
enum class PowerButtonOverride : uint8_t { kDisabled, kFourSeconds, kFifteenSeconds };

// The languages of setup, as "Select Language" and "Select Keyboard Layout" number them.
inline constexpr const char* kSetupLanguages[] = {"en-US", "da-DA", "de-DE", "es-ES", "fi-FI",
                                                  "fr-FR", "it-IT", "ja-JA", "nl-BE", "no-NO",
                                                  "pt-PT", "sv-SV", "zh-CN", "zh-TW", "ru-RU"};

struct SetupLanguageRecord {
  uint8_t language;
  uint8_t keyboard_layout;
};
static_assert(sizeof(SetupLanguageRecord) == 2);
inline constexpr Variable<SetupLanguageRecord> kSetupLanguageVariable{u"QV_SetupLanguage",
                                                                      kSettingsVariableGuid};

inline constexpr Variable<Boolean> kClearEventLogVariable{u"QvBiosAuditLogOptions",
                                                          kSettingsVariableGuid};
inline constexpr Variable<Boolean> kHideOsRecoveryVariable{u"QvOsRecoveryOptionsName",
                                                           kSettingsVariableGuid};
inline constexpr Variable<Boolean> kVerboseBootVariable{u"B7286D6C", kSettingsVariableGuid};
inline constexpr Variable<AfterPowerLoss> kAfterPowerLossVariable{u"AfterPowerLoss",
                                                                  kSettingsVariableGuid};

struct ChangePromptRecord {
  Boolean memory;
  Boolean drives;
  uint8_t reserved[12];
};
static_assert(sizeof(ChangePromptRecord) == 14);
inline constexpr Variable<ChangePromptRecord> kChangePromptVariable{u"ConfigChangePrompt",
                                                                    kSettingsVariableGuid};

struct ScheduledPowerOnRecord {
  Boolean days[7];  // From Sunday.
  uint8_t hour;
  uint8_t minute;
  uint8_t reserved[2];
};
static_assert(sizeof(ScheduledPowerOnRecord) == 11);
inline constexpr Variable<ScheduledPowerOnRecord> kScheduledPowerOnVariable{u"BiosPowerOn",
                                                                            kSettingsVariableGuid};

struct VirtualizationRecord {
  Boolean processor;
  Boolean io;
};
static_assert(sizeof(VirtualizationRecord) == 2);
inline constexpr Variable<VirtualizationRecord> kVirtualizationVariable{u"VTx",
                                                                        kSettingsVariableGuid};

struct SerrRecord {
  Boolean report_errors;
  uint8_t reserved;
};
static_assert(sizeof(SerrRecord) == 2);
inline constexpr Variable<SerrRecord> kSerrVariable{u"SerrDisableOptions", kSettingsVariableGuid};

inline constexpr Variable<PowerButtonOverride> kPowerButtonOverrideVariable{
    u"PowerButtonOverrideConfig", kSettingsVariableGuid};
inline constexpr Variable<Boolean> kDashControlVariable{u"DashControl", kSettingsVariableGuid};
inline constexpr Variable<Boolean> kHideDashVariable{u"DashCtrlFbFactoryConfigFlags",
                                                     kFactoryVariableGuid};

struct CpuPowerRecord {
  Boolean speed_scaling;
  Boolean deep_idle_states;
};
static_assert(sizeof(CpuPowerRecord) == 2);
inline constexpr Variable<CpuPowerRecord> kCpuPowerVariable{u"CpuPwrMgmt", kSettingsVariableGuid};

inline constexpr Variable<Boolean> kSataPowerManagementVariable{u"SataPowerManagement",
                                                                kSettingsVariableGuid};
inline constexpr Variable<Boolean> kPciePowerManagementVariable{u"PciePwrMgmt",
                                                                kSettingsVariableGuid};
inline constexpr Variable<Boolean> kSleepBlinkRatesVariable{u"UniqueSleepStateBlinkRatesOptions",
                                                            kSettingsVariableGuid};

}  // namespace qv
