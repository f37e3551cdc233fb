#include "board/boot-manager/user_actions.h"

#include "board/boot-manager/start_screen.h"
#include "board/boot-manager/strings.h"
#include "board/protocols.h"
#include "lib/driver-support/cmos.h"
#include "lib/uefi/protocols.h"
#include "lib/uefi/variables.h"
#include "qv/authentication.h"

namespace qv::board {
namespace {

bool LogAdministratorIn() {
  const auto* authentication = Locate<PasswordAuthProtocol>();
  return !authentication || !authentication->AuthPromptLockOnFail().IsError();
}

// These two errors say that there is no password store, or no user in it.
bool MayBoot(Status authentication) {
  return !authentication.IsError() || authentication == Status::kNotFound ||
         authentication == Status::kInvalidParameter;
}

}  // namespace

void AuthenticateAtPowerOn() {
  const auto* authentication = Locate<PasswordAuthProtocol>();
  if (!authentication) return;
  if (!MayBoot(authentication->PowerOnAuthentication())) {
    StopWithMessage(strings::kAuthenticationFailed);
  }
  Ignore(authentication->ProcessPendingPowerOnPassword());
}

void AnswerOptionRomRequest() {
  if (CmosReadItem(CmosItem::kStartRequest) != kOptionRomManagementRequest) return;
  CmosWriteItem(CmosItem::kStartRequest, 0);
  ShowNotice(strings::kNoOptionRomManagement);
}

void EnterSetup() {
  if (!LogAdministratorIn()) return;
  if (const auto* setup = Locate<BoardSetupProtocol>()) Ignore(setup->Run());
  ClearScreenAndKeys();
}

void StartUserRecovery(const RecoveryToken& token) {
  const auto* recovery = Locate<OsRecoveryProtocol>();
  if (!recovery) return;
  const SecurityOptionsRecord options = GetVariableAlloc(kSecurityOptionsVariable).ValueOr({});
  if (options.admin_prompt_on_system_recovery && !LogAdministratorIn()) return;
  Ignore(recovery->StartRecovery(RecoveryType::kUser, &token));
  ClearScreenAndKeys();
}

}  // namespace qv::board
