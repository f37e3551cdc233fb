#include "drivers/setup-pages/administrator.h"

#include "drivers/setup-pages/strings.h"
#include "lib/driver-support/message_box.h"
#include "lib/driver-support/password_store.h"
#include "lib/driver-support/prompt.h"
#include "lib/uefi/availability.h"
#include "lib/uefi/variables.h"
#include "qv/authentication.h"
#include "qv/setup_display.h"

namespace qv::setup_pages {
namespace {

bool ReadSmcInProgress() { return ReadVariable(kSmcInProgressVariable).ValueOr(false); }

// Any answer to the search for a key counts here, however many records it holds.
Result<bool> DemandsAccessKey(const PasswordStoreProtocol& store) {
  UserRecord record{};
  size_t size = sizeof record;
  size_t count = 0;
  return Succeeded(store.FindUsers(kLocalAccessKeyName, kLocalDomain, &size, &record, &count));
}

Result<SecretText> AskAdministrator(const DriverStrings& texts) {
  const PasswordStoreProtocol& store = *TRY(LocatePasswordStore());
  const PasswordDialogs dialogs = TRY(PasswordDialogs::Open(texts, strings::kAdminPassword));
  if (TRY(DemandsAccessKey(store))) {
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

Result<bool> IsLocalAccessKeyPresent(const PasswordStoreProtocol& store) {
  return Succeeded(FindLocalUser(store, kLocalAccessKeyName).status());
}

Status ProveByAccessKey() { return TRY(Require<PasswordAuthProtocol>())->AuthPromptForced(true); }

bool IsPasswordOf(const PasswordStoreProtocol& store, UserHandle user, const SecretText& password) {
  return store.VerifyCredential(user, CredentialKind::kBiosPassword, CredentialForm::kText,
                                password.c_str(), password.bytes().size());
}

Result<SecretText> AuthenticateAdministrator(const DriverStrings& texts) {
  if (ReadSmcInProgress()) return SecretText();
  Result<SecretText> password = AskAdministrator(texts);
  if (!password && password.status() != Status::kAborted) {
    Ignore(ShowMessageDialog(texts, strings::kAdminCredentials, {strings::kInvalidCredentials},
                             strings::kOk));
  }
  return password;
}

}  // namespace qv::setup_pages
