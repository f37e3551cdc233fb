// The physical-presence state. The OS may ask for the prompts to be disabled; what a person has
// confirmed, and what is in force, are out of its reach.
#include "board/variables.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/protocols.h"
#include "qv/physical_presence.h"

namespace qv::board {
namespace {

constexpr Variable<Boolean> kRequested{u"PpiDisableRequested", kBoardVariableGuid};
constexpr Variable<Boolean> kConfirmed{u"PpiDisableConfirmed", kBoardVariableGuid,
                                       kPersistentPreBoot};
constexpr Variable<Boolean> kDisabled{u"PpiDisabled", kBoardVariableGuid, kPersistentPreBoot};

Status EFIAPI IsDisableRequested(Boolean* requested) {
  *requested = ReadVariable(kRequested).ValueOr(false);
  return Status::kSuccess;
}

Status EFIAPI IsDisableConfirmed(Boolean* confirmed) {
  *confirmed = ReadTrustedVariable(kConfirmed);
  return Status::kSuccess;
}

Status EFIAPI ArePromptsDisabled(Boolean* disabled) {
  *disabled = ReadTrustedVariable(kDisabled);
  return Status::kSuccess;
}

Status EFIAPI DisablePrompts(size_t) { return WriteTrustedVariable(kDisabled, true); }
Status EFIAPI EnablePrompts(size_t) { return WriteTrustedVariable(kDisabled, false); }

// These two take effect at once. The product finishes at the next start what a power cut leaves
// half done.
Status EFIAPI AcceptDisableRequest() {
  TRY(WriteTrustedVariable(kConfirmed, true));
  return DisablePrompts(0);
}

Status EFIAPI WithdrawConfirmation(size_t) {
  TRY(WriteTrustedVariable(kConfirmed, false));
  return EnablePrompts(0);
}

Status EFIAPI RefuseDisableRequest() { return DeleteVariable(kRequested); }

constexpr PpiStateProtocol kPpiState{
    .IsDisableRequested = IsDisableRequested,
    .RefuseDisableRequest = RefuseDisableRequest,
    .IsDisableConfirmed = IsDisableConfirmed,
    .AcceptDisableRequest = AcceptDisableRequest,
    .WithdrawConfirmation = WithdrawConfirmation,
    .ArePromptsDisabled = ArePromptsDisabled,
    .DisablePrompts = DisablePrompts,
    .EnablePrompts = EnablePrompts,
};

class Presence {
 public:
  Status Start() { return installation_.Install(&kPpiState); }

 private:
  Installation installation_;
};

}  // namespace
}  // namespace qv::board

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<board::Presence>(); }
