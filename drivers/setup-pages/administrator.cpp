#include "drivers/setup-pages/administrator.h"

#include "drivers/setup-pages/strings.h"
#include "lib/driver-support/message_box.h"
#include "lib/driver-support/password_store.h"
#include "lib/driver-support/prompt.h"
#include "lib/uefi/variables.h"
#include "qv/authentication.h"
#include "qv/setup_display.h"

namespace qv::setup_pages {
namespace {

Result<SecretText> AskAdministrator(const DriverStrings& texts) {
  const PasswordStoreProtocol& store = *TRY(LocatePasswordStore());
  const PasswordDialogs dialogs = TRY(PasswordDialogs::Open(texts, strings::kAdminPassword));
  if (IsLocalAccessKeyPresent(store)) {
    TRY(ProveByAccessKey());
    return SecretText();
  }
  const Result<UserRecord> administrator = FindLocalUser(store, kAdminPasswordName);
  if (administrator.status() == Status::kNotFound) return SecretText();
  TRY(administrator.status());

  SecretText password = TRY(dialogs.Ask(strings::kEnterAdminPassword));
  const bool correct = IsPasswordOf(store, administrator->handle, password);
  OutcomeBeep(correct);
  if (!correct) return Status::kAccessDenied;
  return password;
}

}  // namespace

bool IsLocalAccessKeyPresent(const PasswordStoreProtocol& store) {
  return !FindLocalUser(store, kLocalAccessKeyName).IsError();
}

Status ProveByAccessKey() { return TRY(Require<PasswordAuthProtocol>())->AuthPromptForced(true); }

bool IsPasswordOf(const PasswordStoreProtocol& store, UserHandle user, const SecretText& password) {
  return store.VerifyCredential(user, CredentialKind::kBiosPassword, CredentialForm::kText,
                                password.c_str(), password.bytes().size());
}

Result<SecretText> AuthenticateAdministrator(const DriverStrings& texts) {
  if (ReadVariable(kSmcInProgressVariable).ValueOr(false)) return SecretText();
  Result<SecretText> password = AskAdministrator(texts);
  if (!password && password.status() != Status::kAborted) {
    Ignore(ShowMessageDialog(texts, strings::kAdminCredentials, {strings::kInvalidCredentials},
                             strings::kOk));
  }
  return password;
}

}  // namespace qv::setup_pages
