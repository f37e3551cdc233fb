// The Security form set: passwords, their policies, and the protection of the firmware.
#include "drivers/setup-pages/forms/forms.h"
#include "qv/factory.h"
#include "qv/platform_settings/security.h"

namespace qv::setup_pages {
namespace {

constexpr uint16_t kSecurityClass = 0x00C2;

constexpr Caption kRestoreSecurity{kRestoreSecurityDefaults, kRestoreSecurityDefaultsHelp};

template <class Member>
Field Policy(Member SecurityOptionsRecord::*policy) {
  return Field(kSecurityOptionsVariable, policy);
}

Field FactoryFlag(uint8_t FactoryConfigFlagsRecord::*flag) {
  return Field(kFactoryConfigFlagsVariable, flag);
}

Condition IsPasswordChangePending() {
  return IsOn(Flag(&SetupMiscMemFlagsRecord::password_change_pending));
}

Item PendingChangeNote() {
  return HideIf(!IsPasswordChangePending(), {BlankLine(), Subtitle(kPasswordChangePending)});
}

Item CreateOrChange(Boolean SetupMiscMemFlagsRecord::*is_set, Boolean PwDisplayRecord::*locked,
                    const Item& create, const Item& change) {
  return GreyIf(IsOn(Field(kPwDisplayVariable, locked)), {
    HideIf(IsOn(Flag(is_set)), {create}),
    HideIf(!IsOn(Flag(is_set)), {change}),
  });
}

Form RootForm() {
  return {kRootForm, kPasswordSettings, {
    CreateOrChange(
        &SetupMiscMemFlagsRecord::admin_password_set, &PwDisplayRecord::admin_password_locked,
        Action({kCreateAdminPassword, kAdminPasswordHelp}, kCreateAdminPasswordQuestion),
        Action({kChangeAdminPassword, kChangePasswordHelp}, kChangeAdminPasswordQuestion)),
    CreateOrChange(
        &SetupMiscMemFlagsRecord::power_on_password_set, &PwDisplayRecord::power_on_password_locked,
        Action({kCreatePowerOnPassword, kPowerOnPasswordHelp}, kCreatePowerOnPasswordQuestion),
        Action({kChangePowerOnPassword, kChangePasswordHelp}, kChangePowerOnPasswordQuestion)),
    Link({kPasswordPolicies, kPasswordPoliciesHelp}, kPasswordPoliciesForm),
    Link({kAdminPolicies, kAdminPoliciesHelp}, kAdminPoliciesForm),
    PendingChangeNote(),
    BlankLine(),
    Subtitle(kSecurityConfiguration),
    HideIf(IsOff(Feature(&PlatformSupportRecord::tpm)) ||
           IsOn(FactoryFlag(&FactoryConfigFlagsRecord::hide_tpm)), {
      Link(kTpm, kTpmForm),
    }),
    Link({kArdentine, kArdentineHelp}, kArdentineForm),
    Link({kSpm, kSpmHelp}, kSpmForm),
    Link({kLidmoor, kLidmoorHelp}, kLidmoorForm).Interactive(kLidmoorQuestion),
    Link({kDriveUtilities, kDriveUtilitiesHelp}, kDriveUtilitiesForm),
    Settings({
      CheckBox(kPhysicalPresenceInterfaceVariable, {kPhysicalPresence, kPhysicalPresenceHelp})
          .Default(true),
      CheckBox(Policy(&SecurityOptionsRecord::system_management_command),
               {kSystemManagementCommand, kSystemManagementCommandHelp}),
      Link(kRestoreSecurity, kRestoreSecurityForm),
    }),
    BlankLine(),
    Subtitle(kPersistenceModule),
    StateLine(kCurrentState, IsOn(kPersistenceModuleActiveVariable), kActive, kInactive),
    StateLine(kPermanentDisable,
              !IsOff(FactoryFlag(&FactoryConfigFlagsRecord::persistence_module_disabled))),
  }};
}

Form PasswordPoliciesForm() {
  using Options = SecurityOptionsRecord;
  using PowerOn = PowerOnPasswordOptionsRecord;
  return {kPasswordPoliciesForm, kPasswordPolicies, {
    Settings({
      Number(Policy(&Options::minimum_password_length), kMinimumPasswordLength, {4, 32}).Default(8),
      CheckBox(Policy(&Options::symbol_required), kSymbolRequired),
      CheckBox(Policy(&Options::number_required), kNumberRequired),
      CheckBox(Policy(&Options::upper_case_required), kUpperCaseRequired),
      CheckBox(Policy(&Options::lower_case_required), kLowerCaseRequired),
      CheckBox(Policy(&Options::spaces_allowed), kSpacesAllowed),
      BlankLine(),
      IfPresent(Feature(&PlatformSupportRecord::clear_password_jumper), {
        OneOf(Policy(&Options::honor_clear_password_jumper),
              {kClearPasswordJumper, kClearPasswordJumperHelp}, {{true, kHonor}, {false, kIgnore}}),
      }),
      OneOf(Field(kPowerOnPasswordOptionsVariable, &PowerOn::change_policy),
            kUserMayModifyPassword, {
        {PowerOnPasswordPolicy::kNoChange, kNo},
        {PowerOnPasswordPolicy::kChangeOnly, kChangeOnly},
        {PowerOnPasswordPolicy::kChangeOrDelete, kChangeOrDelete},
      }),
      OneOf(Field(kPowerOnPasswordOptionsVariable, &PowerOn::required_on_lan_wake),
            kLanWakePasswordPolicy, {{true, kRequirePassword}, {false, kBypassPassword}}),
    }),
  }};
}

Form AdminPoliciesForm() {
  using Options = SecurityOptionsRecord;
  return {kAdminPoliciesForm, kAdminPolicies, {
    Settings({
      CheckBox(Policy(&Options::admin_prompt_on_boot_menu), kAdminPromptOnBootMenu)
          .Interactive(kAdminOnBootMenuQuestion),
      CheckBox(Policy(&Options::admin_prompt_on_system_recovery), kAdminPromptOnRecovery)
          .Interactive(kAdminOnRecoveryQuestion),
      CheckBox(Policy(&Options::admin_prompt_on_network_boot), kAdminPromptOnNetworkBoot)
          .Interactive(kAdminOnNetworkBootQuestion),
      CheckBox(Policy(&Options::admin_prompt_on_capsule_update), kAdminPromptOnCapsuleUpdate)
          .Interactive(kAdminOnCapsuleUpdateQuestion),
      CheckBox(kAdminAtPowerOnAuthPolicyVariable, kAdminVisibleAtPowerOn)
          .Interactive(kAdminAtPowerOnQuestion),
    }),
  }};
}

Form TpmForm() {
  const auto tpm = [](auto member) { return Field(kTpmOptionsVariable, member); };
  const Condition is_fixed = IsOff(Feature(&PlatformSupportRecord::tpm_changeable));
  const Condition is_locked = IsOff(Flag(&SecurityMemFlagsRecord::tpm_editable));
  return {kTpmForm, kTpm, {
    TextLine(kTpmVersion, kTpmVersionValue),
    Settings({
      GreyIf(is_fixed, {
        OneOf(tpm(&TpmOptionsRecord::device_available), kTpmDevice,
              {{true, kAvailable}, {false, kHidden}})
            .Default(true).Interactive(kTpmDeviceQuestion),
      }),
      GreyIf(is_fixed || is_locked, {
        CheckBox(tpm(&TpmOptionsRecord::enabled), kTpmState).Interactive(kTpmStateQuestion),
      }),
      GreyIf(is_locked, {
        OneOf(tpm(&TpmOptionsRecord::clear_on_next_boot), {kClearTpm, kClearTpmHelp},
              {{false, kNo}, {true, kOnNextBoot}})
            .Interactive(kClearTpmQuestion),
      }),
      CheckBox(kConfirmTpmChangesVariable, kConfirmTpmChanges).Default(true),
    }),
  }};
}

Form RestoreSecurityForm() {
  return {kRestoreSecurityForm, kRestoreSecurityDefaults, {
    YesOrNo(kRestoreSecurity, kRestoreSecurityYesQuestion),
    BlankLine(),
    Action(kRestoreSecurity, kRestoreSecurityQuestion),
  }};
}

Form LidmoorForm() {
  const auto cover = [](auto member) { return Field(kLidmoorVariable, member); };
  return {kLidmoorForm, kLidmoor, {
    Settings({
      CheckBox(cover(&LidmoorRecord::cover_locked), kCoverLock),
      OneOf(cover(&LidmoorRecord::sensor_policy), kCoverSensor, {
        {CoverSensorPolicy::kDisabled, kDisabled},
        {CoverSensorPolicy::kNotifyUser, kNotifyUser},
        {CoverSensorPolicy::kRequirePassword, kRequirePassword},
      }),
      CheckBox(cover(&LidmoorRecord::record_while_off), kRecordCoverOpenings),
    }),
  }};
}

Form ArdentineForm() {
  const auto ardentine = [](auto member) { return Field(kArdentineVariable, member); };
  const auto intrusion = [](auto member) { return Field(kIntrusionDetectionVariable, member); };
  const Field intrusion_features = Feature(&PlatformSupportRecord::runtime_intrusion);
  return {kArdentineForm, kArdentine, {
    Settings({
      CheckBox(ardentine(&ArdentineRecord::verify_at_every_boot), kVerifyAtEveryBoot),
      RecoveryPolicyChoice(ardentine(&ArdentineRecord::data_recovery_policy), kDataRecoveryPolicy)
          .Interactive(kDataRecoveryPolicyQuestion),
      HideIf(IsOn(Flag(&SecurityMemFlagsRecord::prompts_bypassed)), {
        Action(kRestoreNetworkController, kRestoreNetworkControllerQuestion),
        CheckBox(kPromptOnNetworkControllerChangeVariable, kPromptOnNetworkControllerChange),
      }),
      CheckBox(kBiosDataLockVariable, kSettingsProtection).Interactive(kSettingsProtectionQuestion),
      CheckBox(kProtectSecureBootKeysVariable, kProtectSecureBootKeys),
      CheckBox(kReportRepairsVariable, kReportRepairs).Default(true),
      IfPresent(intrusion_features[0], {
        CheckBox(intrusion(&IntrusionDetectionRecord::detect), kDetectIntrusion),
      }),
      IfPresent(intrusion_features[1], {
        CheckBox(intrusion(&IntrusionDetectionRecord::block), kBlockIntrusion),
      }),
    }),
  }};
}

Item VelmoraBlock() {
  const auto is = [](VelmoraState state) { return Equals(kVelmoraStateVariable, state); };
  return Group({
    BlankLine(),
    Subtitle(kVelmora),
    HideIf(!is(VelmoraState::kInactive), {Subtitle(kVelmoraInactive)}),
    HideIf(!is(VelmoraState::kActive), {Subtitle(kVelmoraActive)}),
    HideIf(!is(VelmoraState::kPermanentlyDisabled), {Subtitle(kVelmoraDisabled)}),
    HideIf(!is(VelmoraState::kSuspended), {Subtitle(kVelmoraSuspended)}),
    HideIf(is(VelmoraState::kPermanentlyDisabled), {
      GreyIf(is(VelmoraState::kInactive), {Action(kDeactivateVelmora, kDeactivateVelmoraQuestion)}),
    }),
  });
}

Form SpmForm(const Platform& platform) {
  using Display = SecurePlatformManagementDisplayRecord;
  const auto is_locked = [](Boolean Display::*flag) {
    return IsOn(Field(kSecurePlatformManagementDisplayVariable, flag)) || IsPasswordChangePending();
  };
  const Condition ebam_enabled = IsOn(Field(kEbamVariable, &EbamRecord::enabled));
  const Condition has_local_key = IsOn(Field(kEbamVariable, &EbamRecord::local_key_present));
  return {kSpmForm, kSpm, {
    TextLine(kSpmState, kSpmStateValue),
    GreyIf(is_locked(&Display::unprovision_locked) || ebam_enabled, {
      Action(kUnprovisionSpm, kUnprovisionSpmQuestion),
    }),
    BlankLine(),
    Subtitle(kEbam),
    StateLine(kCurrentState, ebam_enabled, kActive, kInactive),
    StateLine(kLocalAccessKey, has_local_key),
    GreyIf(is_locked(&Display::disable_ebam_locked) || !ebam_enabled, {
      Action(kDisableEbam, kDisableEbamQuestion),
    }),
    GreyIf(is_locked(&Display::clear_ebam_keys_locked) || !has_local_key, {
      Action(kClearEbamKeys, kClearEbamKeysQuestion),
    }),
    OnlyWhen(HasVelmora(platform), {VelmoraBlock()}),
    PendingChangeNote(),
  }};
}

}  // namespace

FormSet SecurityFormSet(const Platform& platform) {
  return {
    .guid = kSecurityFormSetGuid,
    .caption = {kSecurity, kSecurityHelp},
    .setup_class = kSecurityClass,
    .forms = {
      RootForm(),
      PasswordPoliciesForm(),
      AdminPoliciesForm(),
      TpmForm(),
      DriveUtilitiesForm(),
      RestoreSecurityForm(),
      LidmoorForm(),
      SelectAtaDriveForm(),
      SelectEncryptingDriveForm(),
      AtaDiskwardForm(),
      EncryptingDiskwardForm(),
      ArdentineForm(),
      SpmForm(platform),
    },
    .other_varstores = {kPersistenceModuleDisableVariable},
  };
}

}  // namespace qv::setup_pages
