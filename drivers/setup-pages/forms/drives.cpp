// The Security pages about drives: partition table copies and Diskward passwords.
#include "drivers/setup-pages/forms/forms.h"

namespace qv::setup_pages {
namespace {

// The platform lists its drives between the labels.
Form SelectDriveForm(FormId id, const Items& labels, FormId options_form, QuestionId go_on) {
  return {id, kSelectDrive, {
    Group(labels),
    Link(kDiskwardOptions, options_form),
    Action(kContinue, go_on),
  }};
}

Form DiskwardForm(FormId id, Boolean DiskwardRecord::*automatic, QuestionId automatic_question,
                  const Items& password_actions) {
  return {id, kDiskwardOptions, {
    Subtitle(kDiskwardWarning),
    BlankLine(),
    Settings({
      CheckBox(Field(kDiskwardVariable, automatic), {kAutomaticDiskward, kAutomaticDiskwardHelp})
          .Interactive(automatic_question),
      GreyIf(IsOn(Field(kDiskwardVariable, automatic)), password_actions),
    }),
  }};
}

}  // namespace

Form DriveUtilitiesForm() {
  return {kDriveUtilitiesForm, kDriveUtilities, {
    Settings({
      CheckBox(Field(kMbrCopyVariable, &PartitionTableCopyRecord::keep_copy), kKeepMbrCopy),
      CheckBox(Field(kGptCopyVariable, &PartitionTableCopyRecord::keep_copy), kKeepGptCopy),
      RecoveryPolicyChoice(kPartitionRecoveryPolicyVariable, kPartitionRecoveryPolicy),
      CheckBox(Field(kBlockSidVariable, &BlockSidRecord::allow_authentication),
               kAllowSidAuthentication),
    }),
    BlankLine(),
    Link(kAtaDrives, kSelectAtaDriveForm),
    Link(kEncryptingDrives, kSelectEncryptingDriveForm),
  }};
}

Form SelectAtaDriveForm() {
  return SelectDriveForm(kSelectAtaDriveForm, {Label(kAtaDrivesLabel), Label(kEndLabel)},
                         kAtaDiskwardForm, kAtaContinueQuestion);
}

Form SelectEncryptingDriveForm() {
  return SelectDriveForm(kSelectEncryptingDriveForm,
                         {Label(kEncryptingDrivesLabel), Label(kEncryptingDrivesEndLabel)},
                         kEncryptingDiskwardForm, kEncryptingContinueQuestion);
}

Form AtaDiskwardForm() {
  return DiskwardForm(kAtaDiskwardForm, &DiskwardRecord::automatic_on_ata_drive,
                      kAtaAutomaticQuestion, {
    Action(kSetDiskwardMaster, kAtaSetMasterQuestion),
    Action(kEnableDiskward, kAtaEnableQuestion),
    Action(kDisableDiskward, kAtaDisableQuestion),
    Action(kChangeDiskwardUser, kAtaChangeUserQuestion),
    Action(kChangeDiskwardMaster, kAtaChangeMasterQuestion),
  });
}

Form EncryptingDiskwardForm() {
  return DiskwardForm(kEncryptingDiskwardForm, &DiskwardRecord::automatic_on_encrypting_drive,
                      kEncryptingAutomaticQuestion, {
    Action(kEnableDiskward, kEncryptingEnableQuestion),
    Action(kDisableDiskward, kEncryptingDisableQuestion),
    Action(kChangeDiskwardUser, kEncryptingChangeUserQuestion),
    Action(kChangeDiskwardMaster, kEncryptingChangeMasterQuestion),
  });
}

}  // namespace qv::setup_pages
