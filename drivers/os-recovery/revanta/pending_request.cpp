#include "drivers/os-recovery/revanta/pending_request.h"

#include "drivers/os-recovery/revanta/prompts.h"
#include "drivers/os-recovery/revanta/recovery.h"
#include "lib/boot-manager/recovery_token.h"
#include "lib/driver-support/recovery_messages.h"
#include "lib/uefi/dxe/events.h"
#include "lib/uefi/dxe/firmware_volume.h"
#include "lib/uefi/dxe/handles.h"
#include "lib/uefi/variables.h"
#include "qv/authentication.h"

namespace qv::revanta {
namespace {

Status StartRecoveryHelperApp(RecoveryOptionCode code, const RecoveryToken& token) {
  const TplScope lowered(Tpl::kApplication);
  const Handle helper = TRY(LoadFirmwareImage(kRecoveryHelperAppFileGuid, /*boot_policy=*/true));
  RecoveryLoadOptions options{};
  if (auto* image = ProtocolOn<LoadedImageProtocol>(helper)) {
    image->load_options = &code;
    image->load_options_size = sizeof code;
    AppendRecoveryToken(*image, token, options);
  }
  return BootServices().StartImage(helper, nullptr, nullptr);
}

Status CancelAsAdministrator(const RecoveryToken& token) {
  const Status login = TRY(Require<PasswordAuthBasicProtocol>())->AuthPromptLockOnFailAlt();
  if (login != Status::kSuccess) return login;
  return SendRecoveryMessage(OsRecoveryFunction::kOsRecoveryCancel, {.token = token});
}

}  // namespace

Status ServePendingRequest(const DriverStrings& texts, const RecoveryToken& token) {
  if (!TRY(GetVariableAlloc(kOsRecoveryNeededVariable))) return Status::kSuccess;
  const uint32_t error_code = GetVariableAlloc(kOsRecoveryStatusVariable).ValueOr(0);
  if (error_code == 0) return Recover(texts, RecoveryType::kApplication, token);

  const RetryChoice choice = TRY(ShowAdminRecoveryFailure(texts, error_code));
  switch (choice) {
    case RetryChoice::kAttemptAgain:
      return Recover(texts, RecoveryType::kApplication, token);
    case RetryChoice::kPostpone:
      return StartRecoveryHelperApp(RecoveryOptionCode::kPostpone, token);
    case RetryChoice::kCancel:
      return CancelAsAdministrator(token);
  }
  return Status::kInvalidParameter;
}

}  // namespace qv::revanta
