#include "drivers/os-recovery/revanta/revanta.h"

#include "drivers/os-recovery/revanta/pending_request.h"
#include "drivers/os-recovery/revanta/recovery.h"
#include "lib/boot-manager/fast_path.h"
#include "lib/driver-support/factory_mode.h"
#include "lib/driver-support/recovery_messages.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/pcd.h"
#include "qv/platform_services.h"
#include "qv/token_spaces.h"

namespace qv::revanta {

Status Revanta::Start() {
  if (!IsFactoryMode()) Ignore(OfferRecovery());
  return Status::kSuccess;
}

Status Revanta::OfferRecovery() {
  Ignore(texts_.Add());
  if (IsInstalled<EndOfDxeReachedProtocol>()) {
    KeepRecoveryToken();
  } else {
    TRY(end_of_dxe_.JoinGroup(kEndOfDxeEventGroupGuid, Bind<&Revanta::KeepRecoveryToken>(this)));
  }

  static constexpr OsRecoveryProtocol kService{StartRecovery};
  TRY(service_.Install(&kService, ImageHandle()));
  TRY(ApplySettings(TRY(GetVariableAlloc(kQvZorVariable))));
  return ready_to_boot_.JoinGroup(kReadyToBootEventGroupGuid,
                                  Bind<&Revanta::OnReadyToBootCheckRequest>(this));
}

// Returns the status of the last step that the settings called for.
Status Revanta::ApplySettings(const QvZorRecord& settings) {
  Status status = Status::kSuccess;
  if (settings.recover_from_network) status = InstallMarker<NetworkRecoveryEnabledProtocol>();
  Ignore(
      SetPcd<bool>(kRecoveryPcdTokenSpaceGuid, kOsRecoveryEnabledToken, settings.recovery_enabled));
  if (settings.recover_after_boot_failure && IsFastBootPath()) {
    status = legacy_boot_.JoinGroup(kLegacyBootEventGroupGuid, Bind<&Revanta::OnBootFailure>(this),
                                    Tpl::kNotify);
  }
  return status;
}

void Revanta::KeepRecoveryToken() { token_ = FetchRecoveryToken().ValueOr(token_); }

Status Revanta::StartRecovery(RecoveryType type, const RecoveryToken* token) {
  return Recover(Instance<Revanta>().texts_, type, token ? *token : RecoveryToken{});
}

// Booting the recovery image signals ready-to-boot again, so the event is closed first.
void Revanta::OnReadyToBootCheckRequest() {
  ready_to_boot_.Close();
  Ignore(ServePendingRequest(texts_, token_));
}

void Revanta::OnBootFailure() {
  legacy_boot_.Close();
  Ignore(Recover(texts_, RecoveryType::kBootFailure, token_));
}

}  // namespace qv::revanta
