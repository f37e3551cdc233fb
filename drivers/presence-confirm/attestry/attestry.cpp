#include "drivers/presence-confirm/attestry/attestry.h"

#include "drivers/presence-confirm/attestry/strings.h"
#include "lib/driver-support/code_confirmation.h"
#include "lib/driver-support/password_store.h"
#include "lib/driver-support/prompt.h"
#include "lib/uefi/dxe/pcd.h"
#include "qv/token_spaces.h"

namespace qv::attestry {
namespace {

constexpr Guid kPpiRequestStringsGuid = "AC537401-0AF9-4A87-94A5-E68BCD0EE271"_guid;

constexpr StringId kQuestionLines[] = {
    strings::kPurpose,
    strings::kRequest,
    strings::kEmptyLine,
    strings::kBiosRollback,
    strings::kSettingsProtection,
    strings::kSecurityDefaults,
    strings::kSecureBoot,
    strings::kSgxDisable,
    strings::kTheftRecovery,
    strings::kPowerOnPassword,
    strings::kFingerprintReset,
    strings::kTpmFirmware,
    strings::kMbrSecurity,
    strings::kGptSecurity,
    strings::kPolicyChange,
    strings::kUnauthenticatedImage,
    strings::kPreBootAuthentication,
    strings::kDustFilter,
    strings::kEmptyLine,
    strings::kExceptionsLine1,
    strings::kExceptionsLine2,
};

// The next step that brings the confirmation and the prompts into line with the request.
enum class RequestCase { kAsk, kWithdrawConfirmation, kDisablePrompts, kEnablePrompts, kSettled };

constexpr RequestCase Classify(bool requested, bool confirmed, bool disabled) {
  if (requested != confirmed) {
    return requested ? RequestCase::kAsk : RequestCase::kWithdrawConfirmation;
  }
  if (confirmed != disabled) {
    return confirmed ? RequestCase::kDisablePrompts : RequestCase::kEnablePrompts;
  }
  return RequestCase::kSettled;
}

Result<RequestCase> GetPpiRequestCase(const PpiStateProtocol& ppi) {
  Boolean requested = false;
  Boolean confirmed = false;
  Boolean disabled = false;
  TRY(ppi.IsDisableRequested(&requested));
  TRY(ppi.IsDisableConfirmed(&confirmed));
  TRY(ppi.ArePromptsDisabled(&disabled));
  return Classify(requested, confirmed, disabled);
}

// A machine that is managed from afar has nobody to ask.
bool IsRemoteUserAuthenticated() { return IsUserRecordSet(kRemoteUserName); }

void Record(size_t token) { Ignore(SetPcd<bool>(kSecurityRequestTokenSpaceGuid, token, true)); }

}  // namespace

Attestry::Attestry() : texts_(kPpiRequestStringsGuid, strings::kPackages) {}

Status Attestry::Start() {
  ppi_ = TRY(Require<PpiStateProtocol>());
  switch (TRY(GetPpiRequestCase(*ppi_))) {
    case RequestCase::kAsk:
      return trigger_.WatchProtocol<PpiRequestTriggerProtocol>(
          Bind<&Attestry::PpiRequestNotify>(this));
    case RequestCase::kWithdrawConfirmation:
      Ignore(ppi_->WithdrawConfirmation(0));
      Record(kPpiRequestHandledToken);
      break;
    case RequestCase::kDisablePrompts:
      Ignore(ppi_->DisablePrompts(0));
      Record(kPpiStateAlignedToken);
      break;
    case RequestCase::kEnablePrompts:
      Ignore(ppi_->EnablePrompts(0));
      Record(kPpiStateAlignedToken);
      break;
    case RequestCase::kSettled:
      break;
  }
  return Status::kSuccess;
}

void Attestry::PpiRequestNotify() {
  const bool accepted = IsPromptBypassed() || IsRemoteUserAuthenticated() || ShowPpiDisablePrompt();
  Ignore(accepted ? ppi_->AcceptDisableRequest() : ppi_->RefuseDisableRequest());
  Record(kPpiRequestHandledToken);
}

bool Attestry::ShowPpiDisablePrompt() {
  if (texts_.Add().IsError()) return false;
  return ConfirmWithRandomCode(
      texts_, {.title = strings::kTitle, .lines = kQuestionLines, .prompt = strings::kPrompt});
}

}  // namespace qv::attestry
