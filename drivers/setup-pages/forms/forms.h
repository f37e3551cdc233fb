// The setup forms, and the vocabulary that their declarations share.
#pragma once

#include "drivers/setup-pages/forms/ids.h"
#include "drivers/setup-pages/strings.h"
#include "lib/ifr/builder/form_set.h"
#include "qv/platform.h"
#include "qv/platform_settings/security.h"
#include "qv/platform_support.h"
#include "qv/setup_display.h"

namespace qv::setup_pages {

// A declaration is little else than these names.
using namespace ifr;      // NOLINT(google-build-using-namespace)
using namespace strings;  // NOLINT(google-build-using-namespace)

FormSet MainFormSet();
FormSet SecurityFormSet(const Platform& platform);
FormSet AdvancedFormSet(const Platform& platform);
FormSet UefiDriversFormSet();

// system_information.cpp
Form SystemInformationForm();
Form AdvancedInformationForm();

// updates.cpp
Form UpdateBiosForm();
Form UpdatePreferencesForm();
Form NetworkConfigurationForm();
Form NetworkSettingsForm();
Form RemoteDiagnosticsForm();

// drives.cpp
Form DriveUtilitiesForm();
Form SelectAtaDriveForm();
Form SelectEncryptingDriveForm();
Form AtaDiskwardForm();
Form EncryptingDiskwardForm();

// boot.cpp
Form BootOptionsForm();
Form SecureBootForm();
Form OptionRomPolicyForm();
Form OriskelForm();

// devices.cpp
Form SystemOptionsForm(const Platform& platform);
Form BuiltInDevicesForm(const Platform& platform);
Form PortOptionsForm();
Form GraphicsForm();

// What the platforms' forms differ in.
inline bool HasOriskel(const Platform& platform) { return platform.number >= 2; }
inline bool HasVelmora(const Platform& platform) { return platform.number >= 2; }
inline bool HasSpectreMitigation(const Platform& platform) { return platform.number >= 2; }
inline bool HasDashFactoryFlag(const Platform& platform) { return platform.number != 2; }

// Of texts that follow each other in the string file.
inline StringId Nth(StringId first, size_t index) { return first + index; }

// One option for each of the texts from `first` to `last`, with the values 0, 1, 2...
inline Options NumberedOptions(StringId first, StringId last) {
  Options options;
  for (StringId text = first; text <= last; ++text) options.push_back({text - first, text});
  return options;
}

inline QuestionItem RecoveryPolicyChoice(const Field& field, StringId prompt) {
  return OneOf(field, prompt, {
    {RecoveryPolicy::kAutomatic, kAutomatic},
    {RecoveryPolicy::kManual, kManual},
  });
}

inline Item BlankLine() { return Subtitle(kEmpty); }

template <class Member>
Field Feature(Member PlatformSupportRecord::*feature) {
  return Field(kPlatformSupportVariable, feature);
}

inline Field Flag(Boolean SetupMiscMemFlagsRecord::*flag) {
  return Field(kSetupMiscMemFlagsVariable, flag);
}

inline Field Flag(Boolean SecurityMemFlagsRecord::*flag) {
  return Field(kSecurityMemFlagsVariable, flag);
}

// Items that are shown only while `presence` is not zero.
inline Item IfPresent(const Field& presence, const Items& items) {
  return HideIf(IsOff(presence), items);
}

// Items that are greyed out for a user who may only look.
inline Item Settings(const Items& items) {
  return GreyIf(IsOff(Flag(&SetupMiscMemFlagsRecord::settings_editable)), items);
}

// A line that says which of two states something is in.
inline Item StateLine(StringId prompt, const Condition& condition, StringId when_true = kYes,
                      StringId when_false = kNo) {
  return Group({
    HideIf(!condition, {TextLine(prompt, when_true)}),
    HideIf(condition, {TextLine(prompt, when_false)}),
  });
}

// Both answers lead back to the first page; "Yes" runs the handler of `question` on the way.
inline Item YesOrNo(Caption subject, QuestionId question) {
  return Group({
    Subtitle(kAreYouSure),
    BlankLine(),
    Link({kYes, subject.help}, kRootForm).Interactive(question),
    Link(kNo, kRootForm),
  });
}

}  // namespace qv::setup_pages
