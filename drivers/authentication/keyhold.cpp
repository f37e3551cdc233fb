#include "drivers/authentication/keyhold.h"

#include "drivers/authentication/boot_authentication.h"
#include "drivers/authentication/command_authentication.h"
#include "drivers/authentication/password_prompt.h"
#include "drivers/authentication/pending_password.h"
#include "drivers/authentication/power_on_policy.h"
#include "drivers/authentication/strings.h"
#include "drivers/authentication/users.h"
#include "lib/driver-support/graphics_modes.h"
#include "lib/driver-support/prompt.h"
#include "lib/uefi/driver.h"

namespace qv::authentication {
namespace {

constexpr Guid kPasswordAuthStringsGuid = "14702E6F-73FB-46D5-BF5B-F0AD781A17B7"_guid;

const DriverStrings& Texts() { return Instance<Keyhold>().texts(); }
Attempts& BootAttempts() { return Instance<Keyhold>().attempts(); }

enum class IfLoggedIn { kSucceed, kAskAnyway };

Status RunAuthPrompt(const PromptOptions& options, IfLoggedIn if_logged_in = IfLoggedIn::kSucceed) {
  if (IsPromptBypassed()) return Status::kSuccess;
  const UiSession session(kPasswordAuthStringsGuid);

  const PasswordStoreProtocol& store = *TRY(LocatePasswordStore());
  const Result<UserRecord> administrator = FindAdministrator(store);
  if (administrator.status() == Status::kNotFound) return Status::kSuccess;
  TRY(administrator.status());

  if (const Result<UserRecord> user = LoggedInUser(store)) {
    if (user->role != UserRole::kAdministrator) {
      Ignore(store.LogOut());
    } else if (if_logged_in == IfLoggedIn::kSucceed) {
      return Status::kSuccess;
    }
  }
  SetGraphicsMode1024x768();
  return PasswordPromptLoop(Texts(), BootAttempts(), *administrator, options);
}

Status EFIAPI AuthPromptLockOnFail() { return RunAuthPrompt({.lock_on_failure = true}); }

Status EFIAPI AuthPromptCancelable() { return RunAuthPrompt({.cancelable = true}); }

Status EFIAPI AuthPromptLockOnFailAlt() {
  return RunAuthPrompt({.lock_on_failure = true, .alternate_verify = true});
}

Status EFIAPI AuthPromptReturnPassword(void* buffer, uint16_t* size) {
  return RunAuthPrompt({.lock_on_failure = true, .return_password = {buffer, size}});
}

Status EFIAPI AuthPromptForced(Boolean cancelable) {
  return RunAuthPrompt(
      {.cancelable = cancelable != 0, .lock_on_failure = true, .alternate_verify = true},
      IfLoggedIn::kAskAnyway);
}

Status EFIAPI PowerOnAuthentication() {
  if (IsUnattendedLanWake() || IsPromptBypassed()) return Status::kSuccess;
  return BootTimeAuthentication(Texts(), BootAttempts(), Instance<Keyhold>().fingerprint_screen());
}

Status EFIAPI ProcessPendingPowerOnPassword() {
  if (IsUnattendedLanWake()) return Status::kSuccess;
  return SettlePendingPassword(Instance<Keyhold>().table());
}

Boolean EFIAPI IsAdminAuthenticated() {
  const auto* store = Locate<PasswordStoreProtocol>();
  if (!store) return true;
  const Result<UserRecord> administrator = FindAdministrator(*store);
  if (!administrator) return administrator.status() == Status::kNotFound;
  return LoggedInUser(*store).ValueOr({}).role == UserRole::kAdministrator;
}

Status EFIAPI CommandAuthentication(Boolean administrator_only, CredentialVerifier verifier,
                                    void* context) {
  if (!verifier) return Status::kInvalidParameter;
  return AuthenticateCommand(Texts(), BootAttempts(), administrator_only, verifier, context);
}

Boolean EFIAPI ConfirmOsPasswordRequest(const UserRecord* pending) {
  return pending && AskToAcceptPassword(Texts(), *pending).ValueOr(false);
}

constexpr PasswordAuthBasicProtocol kBasicTable{
    .AuthPromptLockOnFail = AuthPromptLockOnFail,
    .AuthPromptCancelable = AuthPromptCancelable,
    .PowerOnAuthentication = PowerOnAuthentication,
    .ProcessPendingPowerOnPassword = ProcessPendingPowerOnPassword,
    .IsAdminAuthenticated = IsAdminAuthenticated,
    .AuthPromptLockOnFailAlt = AuthPromptLockOnFailAlt,
    .AuthPromptReturnPassword = AuthPromptReturnPassword,
};

}  // namespace

Keyhold::Keyhold()
    : texts_(kPasswordAuthStringsGuid, strings::kPackages),
      table_{kBasicTable, CommandAuthentication, AuthPromptForced, ConfirmOsPasswordRequest} {}

Status Keyhold::Start() {
  // A prompt without texts still guards the machine.
  Ignore(texts_.Add());
  TRY(basic_installation_.Install(&kBasicTable));
  return installation_.Install(&table_, basic_installation_.handle());
}

}  // namespace qv::authentication
