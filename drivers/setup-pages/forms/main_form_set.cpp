// The Main form set: its first page, identifiers, the clock, the event log and the ways out.
#include "drivers/setup-pages/forms/forms.h"
#include "qv/factory.h"
#include "qv/platform_settings/system.h"
#include "qv/platform_settings/updates.h"

namespace qv::setup_pages {
namespace {

constexpr uint16_t kMainClass = 0x00C1;

constexpr Caption kSaveCustom{kSaveCustomDefaults, kSaveCustomDefaultsHelp};
constexpr Caption kApplyCustom{kApplyCustomDefaults, kApplyCustomDefaultsHelp};
constexpr Caption kApplyFactory{kApplyFactoryDefaults, kApplyFactoryDefaultsHelp};
constexpr Caption kLeaveUnsaved{kIgnoreChanges, kIgnoreChangesHelp};

Condition IsLocked(Boolean RestoreApplyDisplayRecord::*flag) {
  return IsOn(Field(kRestoreApplyDisplayVariable, flag));
}

Condition IsLocked(Boolean MudAndSysIdsDisplayRecord::*flag) {
  return IsOn(Field(kMudAndSysIdsDisplayVariable, flag));
}

Form RootForm() {
  return {kRootForm, kMain, {
    Link({kSystemInformation, kSystemInformationHelp}, kSystemInformationForm),
    Action({kSystemDiagnostics, kSystemDiagnosticsHelp}, kSystemDiagnosticsQuestion),
    Link({kEventLog, kEventLogHelp}, kEventLogOptionsForm),
    Link({kUpdateSystemBios, kUpdateSystemBiosHelp}, kUpdateBiosForm),
    BlankLine(),
    Link({kDateAndTime, kDateAndTimeHelp}, kDateAndTimeForm),
    IfPresent(Flag(&SecurityMemFlagsRecord::prompts_bypassed), {
      GreyIf(IsLocked(&MudAndSysIdsDisplayRecord::machine_data_locked), {
        Link({kMachineData, kMachineDataHelp}, kMachineDataForm),
      }),
    }),
    GreyIf(IsLocked(&MudAndSysIdsDisplayRecord::system_ids_locked), {
      Link({kSystemIds, kSystemIdsHelp}, kSystemIdsForm),
    }),
    Link({kReplicatedSetup, kReplicatedSetupHelp}, kReplicatedSetupForm),
    BlankLine(),
    GreyIf(IsLocked(&RestoreApplyDisplayRecord::save_custom_locked), {
      Link(kSaveCustom, kSaveCustomDefaultsForm),
    }),
    GreyIf(IsLocked(&RestoreApplyDisplayRecord::apply_custom_locked), {
      Link(kApplyCustom, kApplyCustomDefaultsForm),
    }),
    GreyIf(IsLocked(&RestoreApplyDisplayRecord::apply_factory_locked), {
      Link(kApplyFactory, kApplyFactoryDefaultsForm),
    }),
    Link(kLeaveUnsaved, kIgnoreChangesForm),
    Action({kSaveChanges, kSaveChangesHelp}, kSaveChangesQuestion),
    Subtitle(kMainNoticeValue),
  }};
}

Form ConfirmationForm(FormId id, Caption subject, QuestionId question) {
  return {id, subject.prompt, {YesOrNo(subject, question)}};
}

Item Editor(StringId prompt, QuestionId question) {
  return Action({prompt, kEditTextHelp}, question);
}

Form MachineDataForm() {
  return {kMachineDataForm, kMachineData, {
    Editor(kProductName, kProductNameQuestion),
    Editor(kProductFamily, kProductFamilyQuestion),
    Editor(kSerialNumber, kSerialNumberQuestion),
    Editor(kSkuNumber, kSkuNumberQuestion),
    Editor(kBoardSerialNumber, kBoardSerialNumberQuestion),
    Editor(kFeatureByte, kFeatureByteQuestion),
    Editor(kBuildId, kBuildIdQuestion),
    Editor(kSmbiosUuid, kSmbiosUuidQuestion),
    Hidden(kMudVariable),
    Hidden(kFactoryConfigVariable),
    Hidden(kBuildIdVariable),
    Hidden(kUuidOverrideVariable),
  }};
}

Form SystemIdsForm() {
  return {kSystemIdsForm, kSystemIds, {
    Editor(kAssetTrackingNumber, kAssetTrackingNumberQuestion),
    Editor(kOwnershipTag, kOwnershipTagQuestion),
    Hidden(kTagsVariable),
  }};
}

Form ReplicatedSetupForm() {
  return {kReplicatedSetupForm, kReplicatedSetup, {
    Action(kBackupToUsb, kBackupToUsbQuestion),
    GreyIf(IsLocked(&RestoreApplyDisplayRecord::restore_from_usb_locked), {
      Action(kRestoreFromUsb, kRestoreFromUsbQuestion),
    }),
  }};
}

Form DateAndTimeForm() {
  return {kDateAndTimeForm, kDateAndTime, {
    Settings({
      ClockDate({kDate, kDateAndTimeHelp}),
      ClockTime({kTime, kDateAndTimeHelp}),
    }),
  }};
}

Form EventLogOptionsForm() {
  return {kEventLogOptionsForm, kEventLog, {
    Link({kViewEventLog, kEventLogHelp}, kEventLogForm),
    Action({kExportEventLog, kExportEventLogHelp}, kExportEventLogQuestion),
    Settings({
      CheckBox(kClearEventLogVariable, kClearEventLog).Interactive(kClearEventLogQuestion),
    }),
  }};
}

Form EventLogForm() {
  return {kEventLogForm, kViewEventLog, {
    Subtitle(kEventLogColumns),
    Subtitle(kEventLogRule),
    Label(kEventLogLabel),
    Label(kEndLabel),
  }};
}

}  // namespace

FormSet MainFormSet() {
  return {
    .guid = kMainFormSetGuid,
    .caption = {kMain, kMainHelp},
    .setup_class = kMainClass,
    .forms = {
      RootForm(),
      SystemInformationForm(),
      AdvancedInformationForm(),
      ConfirmationForm(kSaveCustomDefaultsForm, kSaveCustom, kSaveCustomDefaultsQuestion),
      ConfirmationForm(kApplyCustomDefaultsForm, kApplyCustom, kApplyCustomDefaultsQuestion),
      ConfirmationForm(kApplyFactoryDefaultsForm, kApplyFactory, kApplyFactoryDefaultsQuestion),
      ConfirmationForm(kIgnoreChangesForm, kLeaveUnsaved, kIgnoreChangesQuestion),
      UpdateBiosForm(),
      UpdatePreferencesForm(),
      NetworkConfigurationForm(),
      MachineDataForm(),
      SystemIdsForm(),
      ReplicatedSetupForm(),
      DateAndTimeForm(),
      EventLogOptionsForm(),
      EventLogForm(),
    },
    .other_varstores = {
      kMinimumBiosVersionVariable, kUpdateUrlVariable, kProxyServerVariable, kStaticIpVariable,
      kStaticMaskVariable, kStaticGatewayVariable, kDnsAddressesVariable,
    },
  };
}

}  // namespace qv::setup_pages
