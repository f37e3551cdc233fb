#include "drivers/presence-confirm/clearwick/clearwick.h"

#include "drivers/presence-confirm/clearwick/setup_defaults.h"
#include "drivers/presence-confirm/clearwick/strings.h"
#include "lib/driver-support/code_confirmation.h"
#include "lib/driver-support/prompt.h"
#include "lib/uefi/dxe/pcd.h"
#include "lib/uefi/variables.h"
#include "qv/fast_boot.h"
#include "qv/physical_presence.h"
#include "qv/setup_front_end.h"
#include "qv/token_spaces.h"

namespace qv::clearwick {
namespace {

constexpr Guid kSecurityResetStringsGuid = "DF639C97-21DD-48AF-A0DE-78CC2D95DC55"_guid;

constexpr StringId kQuestionLines[] = {
    strings::kRequestLine1, strings::kRequestLine2, strings::kRequestLine3,   strings::kEmptyLine,
    strings::kRequestName,  strings::kEmptyLine,    strings::kSupportAddress, strings::kEmptyLine,
    strings::kEmptyLine,    strings::kEscToRefuse,
};

bool IsResetPending() { return ReadVariable(kClearSecurityOperationVariable).ValueOr(false); }

bool ShowCodeConfirmation() {
  if (IsPromptBypassed()) return true;
  DriverStrings texts(kSecurityResetStringsGuid, strings::kPackages);
  if (texts.Add().IsError()) return false;
  return ConfirmWithRandomCode(texts, {.title = strings::kTitle,
                                       .lines = kQuestionLines,
                                       .prompt = strings::kCodeToAccept,
                                       .skippable = true});
}

void ResetSecuritySettings() {
  const SetupDefaultsEntry no_credential{.item = SetupDefaultsEntry::kCredentialItem};
  const SetupDefaultsRequest request{.count = 1, .entries = &no_credential};
  if (SendSetupDefaultsRequest(DefaultsKind::kRestoreSecurity, request) != Status::kSuccess) return;
  Ignore(SetPcd<bool>(kSecurityRequestTokenSpaceGuid, kSecurityResetDoneToken, true));
}

}  // namespace

Status Clearwick::Start() {
  if (IsResetPending()) {
    // The fast path may leave the keyboard unconnected. Should either step fail, the request stays
    // for the next start.
    Ignore(InstallMarker<FastBootInhibitProtocol>());
    Ignore(setup_ready_.WatchProtocol<SetupReadyProtocol>(
        Bind<&Clearwick::SecurityResetRequestNotify>(this)));
  }
  return setup_defaults_.Install(&kSetupDefaults, ImageHandle());
}

// Whatever the answer, it is final.
void Clearwick::SecurityResetRequestNotify() {
  if (ShowCodeConfirmation()) ResetSecuritySettings();
  Ignore(WriteVariable(kClearSecurityOperationVariable, false));
}

}  // namespace qv::clearwick
