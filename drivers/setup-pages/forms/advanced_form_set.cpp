// The Advanced form set: its first page, language and power.
#include "drivers/setup-pages/forms/forms.h"
#include "qv/boot_order.h"
#include "qv/platform_settings/devices.h"
#include "qv/platform_settings/system.h"
#include "qv/platform_settings/updates.h"

namespace qv::setup_pages {
namespace {

constexpr uint16_t kAdvancedClass = 0x00C8;

Form RootForm(const Platform& platform) {
  return {kRootForm, kAdvanced, {
    Link({kDisplayLanguage, kSelectLanguageHelp}, kLanguageForm),
    Link({kScheduledPowerOn, kScheduledPowerOnHelp}, kScheduledPowerOnForm),
    Link({kBootOptions, kBootOptionsHelp}, kBootOptionsForm),
    OnlyWhen(HasOriskel(platform), {
      HideIf(IsOn(kHideOsRecoveryVariable), {Link({kOriskel, kOriskelHelp}, kOriskelForm)}),
    }),
    Link({kSecureBoot, kSecureBootHelp}, kSecureBootForm),
    BlankLine(),
    Link({kSystemOptions, kSystemOptionsHelp}, kSystemOptionsForm),
    Link({kBuiltInDevices, kBuiltInDevicesHelp}, kBuiltInDevicesForm),
    Link({kPortOptions, kPortOptionsHelp}, kPortOptionsForm),
    Link({kOptionRomPolicy, kOptionRomPolicyHelp}, kOptionRomPolicyForm),
    Link(kGraphics, kGraphicsForm),
    Link({kPowerManagement, kPowerManagementHelp}, kPowerManagementForm),
    Link(kUpdateNetworkSettings, kNetworkSettingsForm),
    Label(kAdvancedLinksLabel),
    Label(kEndLabel),
    BlankLine(),
    Link({kRemoteDiagnostics, kRemoteDiagnosticsHelp}, kRemoteDiagnosticsForm),
    Action({kRunRemoteDiagnostics, kRemoteDiagnosticsHelp}, kRunRemoteDiagnosticsQuestion),
  }};
}

Form LanguageForm() {
  static_assert(kRussian - kEnglish + 1 == std::size(kSetupLanguages));
  const Options languages = NumberedOptions(kEnglish, kRussian);
  return {kLanguageForm, kDisplayLanguage, {
    OneOf(Field(kSetupLanguageVariable, &SetupLanguageRecord::language),
          {kSelectLanguage, kSelectLanguageHelp}, languages)
        .Interactive(kSelectLanguageQuestion),
    OneOf(Field(kSetupLanguageVariable, &SetupLanguageRecord::keyboard_layout),
          kSelectKeyboardLayout, languages)
        .Interactive(kKeyboardLayoutQuestion),
  }};
}

Form PowerManagementForm() {
  const auto processor = [](auto member) { return Field(kCpuPowerVariable, member); };
  return {kPowerManagementForm, kPowerManagement, {
    Settings({
      CheckBox(processor(&CpuPowerRecord::speed_scaling), kProcessorSpeedScaling).Default(true),
      CheckBox(processor(&CpuPowerRecord::deep_idle_states), kDeepIdleStates).Default(true),
      CheckBox(kSataPowerManagementVariable, kSataPowerManagement).Default(true),
      CheckBox(kPciePowerManagementVariable, kPciePowerManagement).Default(true),
      CheckBox(kS5MaxPowerSavingsVariable, {kS5MaxPowerSavings, kS5MaxPowerSavingsHelp})
          .Interactive(kS5MaxPowerSavingsQuestion),
      CheckBox(kPowerOnFromKeyboardVariable, kPowerOnFromKeyboard)
          .Interactive(kPowerOnFromKeyboardQuestion),
      CheckBox(kSleepBlinkRatesVariable, kSleepBlinkRates),
    }),
  }};
}

Form ScheduledPowerOnForm() {
  using Record = ScheduledPowerOnRecord;
  const auto schedule = [](auto member) { return Field(kScheduledPowerOnVariable, member); };
  const Field days = schedule(&Record::days);
  return {kScheduledPowerOnForm, kScheduledPowerOn, {
    Settings({
      Repeat(days.element_count(), [&](size_t day) {
        return CheckBox(days[day], {Nth(kSunday, day), kScheduledPowerOnHelp});
      }),
      BlankLine(),
      Number(schedule(&Record::hour), kHour, {0, 23}),
      Number(schedule(&Record::minute), kMinute, {0, 59}),
    }),
  }};
}

}  // namespace

FormSet AdvancedFormSet(const Platform& platform) {
  FormSet form_set{
    .guid = kAdvancedFormSetGuid,
    .caption = {kAdvanced, kAdvancedHelp},
    .setup_class = kAdvancedClass,
    .forms = {
      RootForm(platform),
      LanguageForm(),
      SecureBootForm(),
      BootOptionsForm(),
      SystemOptionsForm(platform),
      BuiltInDevicesForm(platform),
      PortOptionsForm(),
      OptionRomPolicyForm(),
      NetworkSettingsForm(),
      GraphicsForm(),
      PowerManagementForm(),
      RemoteDiagnosticsForm(),
      ScheduledPowerOnForm(),
    },
    .numbered_varstores = {
      {kLegacyOrderVarstore, kLegacyBootOrderVariable},
      {kUefiOrderVarstore, kUefiBootOrderVariable},
    },
    .other_varstores = {
      kHddOptionsVariable, kSecurityPatchVariable, kRemoteDiagnosticsResultVariable,
      kUefiCaAllowDisableVariable, kJ63ConfigurationVariable, kKestraneDriverVariable,
      kPlatformPortOptionsVariable, kMiscBuiltInDevicesVariable, kMiscDevicesVariable,
      kUcsiOptionVariable,
    },
  };
  if (HasOriskel(platform)) form_set.forms.push_back(OriskelForm());
  return form_set;
}

}  // namespace qv::setup_pages
