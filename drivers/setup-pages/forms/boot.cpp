// The Advanced pages about starting the computer.
#include "drivers/setup-pages/forms/forms.h"
#include "qv/boot_order.h"
#include "qv/platform_settings/system.h"

namespace qv::setup_pages {
namespace {

template <class Member>
Field Boot(Member BootOptionsRecord::*option) {
  return Field(kBootOptionsVariable, option);
}

Item NeedsLegacyBoot(const Items& items) {
  const Field available(kSecurityOptionsVariable, &SecurityOptionsRecord::legacy_boot_available);
  return GreyIf(IsOff(available), items);
}

// The boot-order engine inserts the list, which edits `position`. Its handler needs the rest.
Item BootOrder(const Variable<BootOrderRecord>& order, StringId prompt, LabelId label) {
  return Group({
    Settings({
      NeedsLegacyBoot({
        CheckBox(Field(order, &BootOrderRecord::list_enabled), {prompt, kBootOrderHelp}),
      }),
      Label(label),
      Label(kEndLabel),
    }),
    Hidden(Field(order, &BootOrderRecord::count)),
    Hidden(Field(order, &BootOrderRecord::option)),
    Hidden(Field(order, &BootOrderRecord::user_ordered)),
    Hidden(Field(order, &BootOrderRecord::enabled)),
  });
}

// The keyboard can start only a computer that comes back on by itself after a power loss.
Item AfterPowerLossChoice() {
  const Condition keyboard_starts = IsOn(kPowerOnFromKeyboardVariable);
  return Group({
    HideIf(keyboard_starts, {
      OneOf(kAfterPowerLossVariable, kAfterPowerLoss, {
        {AfterPowerLoss::kPowerOff, kPowerOff},
        {AfterPowerLoss::kPowerOn, kPowerOn},
        {AfterPowerLoss::kPreviousState, kPreviousState},
      }),
    }),
    HideIf(!keyboard_starts, {
      OneOf(kPowerOnFromKeyboardVariable, kAfterPowerLoss, {{true, kPowerOn}}),
    }),
  });
}

Item RecoverySource(StringId title) {
  return Group({
    BlankLine(),
    Subtitle(title),
    TextLine(kProvisioningVersion),
    TextLine(kRecoveryUrl),
    TextLine(kRecoveryUsername),
  });
}

}  // namespace

Form BootOptionsForm() {
  static_assert(kDelay60 - kDelay0 == BootOptionsRecord::kLongestDelayIndex);
  return {kBootOptionsForm, kBootOptions, {
    Settings({
      OneOf(Boot(&BootOptionsRecord::startup_delay_index), {kStartupDelay, kStartupDelayHelp},
            NumberedOptions(kDelay0, kDelay60))
          .Interactive(kStartupDelayQuestion),
      GreyIf(IsOn(Flag(&SetupMiscMemFlagsRecord::power_on_password_set)) ||
             IsOn(Flag(&SetupMiscMemFlagsRecord::fast_boot_locked)), {
        CheckBox(Boot(&BootOptionsRecord::fast_boot), {kFastBoot, kFastBootHelp})
            .Interactive(kFastBootQuestion),
      }),
      CheckBox(Boot(&BootOptionsRecord::cd_rom_boot), kCdRomBoot).Default(true),
      CheckBox(Boot(&BootOptionsRecord::usb_storage_boot), kUsbStorageBoot).Default(true),
      CheckBox(Boot(&BootOptionsRecord::network_boot), kNetworkBoot).Default(true),
    }),
    BlankLine(),
    BootOrder(kUefiBootOrderVariable, kUefiBootOrder, kUefiListLabel),
    BlankLine(),
    BootOrder(kLegacyBootOrderVariable, kLegacyBootOrder, kLegacyListLabel),
    BlankLine(),
    Settings({
      AfterPowerLossChoice(),
      CheckBox(Field(kChangePromptVariable, &ChangePromptRecord::memory), kPromptOnMemoryChange),
      CheckBox(Field(kChangePromptVariable, &ChangePromptRecord::drives), kPromptOnDriveChange),
      IfPresent(Field(kAudioAlertVariable, &AudioAlertRecord::supported), {
        CheckBox(Field(kAudioAlertVariable, &AudioAlertRecord::enabled), kAudioAlerts)
            .Interactive(kAudioAlertsQuestion),
      }),
      CheckBox(Field(kDeviceOptionsVariable, &DeviceOptionsRecord::num_lock_at_boot), kNumLock)
          .Default(true),
      CheckBox(kVerboseBootVariable, kVerboseBoot),
    }),
  }};
}

Form SecureBootForm() {
  using Flags = SecurityMemFlagsRecord;
  const auto option = [](auto member) { return Field(kSecurityOptionsVariable, member); };
  const Field import_keys = Flag(&Flags::import_custom_keys);
  const Field clear_keys = Flag(&Flags::clear_keys);
  const Field reset_keys = Flag(&Flags::reset_keys);
  const Condition device_guard_locked =
      IsOff(Flag(&Flags::prompts_bypassed)) &&
      (IsOff(Flag(&Flags::device_guard_available)) ||
       IsOff(Flag(&SetupMiscMemFlagsRecord::admin_password_set)));
  return {kSecureBootForm, kSecureBoot, {
    HideIf(IsBelow(option(&SecurityOptionsRecord::secure_boot_notice), 2), {
      Subtitle(kSecureBootNotice),
    }),
    Settings({
      GreyIf(IsOff(Flag(&Flags::secure_boot_keys_editable)), {
        GreyIf(IsOn(clear_keys) || IsOn(reset_keys), {
          CheckBox(import_keys, kImportKeys).Interactive(kImportKeysQuestion),
        }),
        GreyIf(IsOn(import_keys) || IsOn(reset_keys), {
          CheckBox(clear_keys, kClearKeys).Interactive(kClearKeysQuestion),
        }),
        IfPresent(Flag(&Flags::disables_secure_boot), {Subtitle(kDisablesSecureBoot)}),
        GreyIf(IsOn(import_keys) || IsOn(clear_keys), {
          CheckBox(reset_keys, kResetKeys).Interactive(kResetKeysQuestion),
        }),
        GreyIf(IsOn(option(&SecurityOptionsRecord::uefi_ca_key_locked)), {
          CheckBox(kUefiCaKeyEnabledVariable, {kEnableUefiCaKey, kEnableUefiCaKeyHelp})
              .Default(true),
        }),
      }),
      BlankLine(),
      GreyIf(device_guard_locked, {CheckBox(kDeviceGuardVariable, kDeviceGuard)}),
    }),
  }};
}

Form OptionRomPolicyForm() {
  const Field policy(kDeviceOptionsVariable, &DeviceOptionsRecord::option_rom_launch_policy);
  return {kOptionRomPolicyForm, kOptionRomPolicy, {
    Settings({
      NeedsLegacyBoot({
        OneOf(policy, {kConfigureOptionRomPolicy, kOptionRomPolicyHelp}, {
          {OptionRomLaunchPolicy::kAllLegacy, kAllLegacy},
          {OptionRomLaunchPolicy::kAllUefi, kAllUefi},
          {OptionRomLaunchPolicy::kAllUefiExceptVideo, kAllUefiExceptVideo},
        }).Default(OptionRomLaunchPolicy::kAllLegacy).Id(kOptionRomPolicyQuestion),
      }),
    }),
  }};
}

Form OriskelForm() {
  const auto option = [](Boolean QvZorRecord::*member, Caption caption) {
    return CheckBox(Field(kQvZorVariable, member), caption).Default(true);
  };
  return {kOriskelForm, kOriskel, {
    Settings({
      option(&QvZorRecord::recovery_enabled, {kOriskel, kOriskelHelp}),
      option(&QvZorRecord::recover_from_network, kRecoverFromNetwork),
      option(&QvZorRecord::recover_after_boot_failure, kRecoverAfterBootFailure),
      option(&QvZorRecord::prompt_before_boot_failure_recovery, kPromptBeforeRecovery),
    }),
    RecoverySource(kRecoveryImage),
    RecoverySource(kRecoveryAgent),
  }};
}

}  // namespace qv::setup_pages
