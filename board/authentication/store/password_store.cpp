#include "board/authentication/store/password_store.h"

#include "lib/uefi/variables.h"
#include "qv/settings.h"

namespace qv::board {
namespace {

constexpr int kMostWrongResponses = 5;

// "*" matches every record, a password that nobody has accepted yet too: telling it from a user is
// the caller's business.
bool Matches(const Account& account, Text name, Text domain) {
  return (name == kAnyName || account.name() == name) &&
         (domain == kAnyName || account.domain() == domain);
}

}  // namespace

Status PasswordStore::Write(Accounts accounts) {
  if (!open_change_) return accounts.Save();
  open_change_ = std::move(accounts);
  return Status::kSuccess;
}

Status PasswordStore::BeginChange() {
  if (open_change_) return Status::kAlreadyStarted;
  open_change_ = TRY(Accounts::Load());
  return Status::kSuccess;
}

Status PasswordStore::EndChange(bool keep) {
  if (!open_change_) return Status::kNotStarted;
  const Status status = keep ? open_change_->Save() : Status::kSuccess;
  open_change_.reset();
  return status;
}

Status PasswordStore::CreatePassword(Text name, Text password) {
  Accounts accounts = TRY(Read());
  if (accounts.FindLocal(name)) return Status::kAlreadyStarted;
  TRY(accounts.SetPassword(name, password));
  const Account created = *accounts.FindLocal(name);
  TRY(Write(std::move(accounts)));
  // Whoever sets the administrator password knows it.
  if (created.user.role == UserRole::kAdministrator) LogIn(created);
  return Status::kSuccess;
}

Status PasswordStore::ChangePassword(UserHandle user, Text current, Text replacement) {
  Accounts accounts = TRY(Read());
  const Account* account = accounts.Find(user);
  if (!account || !account->domain().empty()) return Status::kNotFound;
  const bool proved_by_key = logged_in_ && SlotText(logged_in_->name) == kLocalAccessKeyName;
  if (!proved_by_key && !account->HasPassword(ElementBytes(current))) return Status::kAccessDenied;

  TRY(CheckChangePolicy(accounts, *account, replacement.empty()));
  TRY(replacement.empty() ? accounts.Remove(user)
                          : accounts.SetPassword(account->name(), replacement));
  return Write(std::move(accounts));
}

// Setup removes a password with RemoveUser, so a blank one comes from the power-on prompt.
Status PasswordStore::CheckChangePolicy(const Accounts& accounts, const Account& account,
                                        bool removes) const {
  if (!account.IsLocal(kPowerOnPasswordName)) {
    return removes ? Status::kSecurityViolation : Status::kSuccess;
  }
  const PowerOnPasswordPolicy policy =
      ReadVariable(kPowerOnPasswordOptionsVariable).ValueOr({}).change_policy;
  const bool administers = IsAdministratorLoggedIn() || !accounts.HasAdministrator();
  const bool allowed = removes ? policy == PowerOnPasswordPolicy::kChangeOrDelete
                               : administers || policy != PowerOnPasswordPolicy::kNoChange;
  return allowed ? Status::kSuccess : Status::kSecurityViolation;
}

Status PasswordStore::RemoveUser(UserHandle user) {
  Accounts accounts = TRY(Read());
  TRY(accounts.Remove(user));
  return Write(std::move(accounts));
}

Status PasswordStore::RenameUser(UserHandle user, Text name) {
  Accounts accounts = TRY(Read());
  TRY(accounts.Rename(user, name));
  return Write(std::move(accounts));
}

Result<PoolVector<UserRecord>> PasswordStore::FindUsers(Text name, Text domain) const {
  const Accounts accounts = TRY(Read());
  PoolVector<UserRecord> found;
  for (const Account& account : accounts.all()) {
    if (Matches(account, name, domain)) TRY(found.Append(account.user));
  }
  return found;
}

Result<Account> PasswordStore::FindAccount(UserHandle user) const {
  const Accounts accounts = TRY(Read());
  const Account* account = accounts.Find(user);
  if (!account) return Status::kNotFound;
  return *account;
}

Result<UserHandle> PasswordStore::IdentifyUser(Bytes templates) const {
  const Accounts accounts = TRY(Read());
  ByteReader reader(templates);
  while (const std::optional<Bytes> finger = reader.Take(kFingerprintTemplateSize)) {
    for (const Account& account : accounts.all()) {
      if (account.HasFingerprint(*finger)) return UserHandle{account.user.handle};
    }
  }
  return Status::kNotFound;
}

Status PasswordStore::Verify(UserHandle user, CredentialForm form, Bytes credential) {
  const Account account = TRY(FindAccount(user));
  const bool matches = form == CredentialForm::kFingerprint ? account.HasFingerprint(credential)
                                                            : account.HasPassword(credential);
  if (!matches) return Status::kSecurityViolation;
  LogIn(account);
  return Status::kSuccess;
}

Result<Account> PasswordStore::FindKeyHolder(UserHandle user) const {
  const Account account = TRY(FindAccount(user));
  if (!account.IsLocal(kLocalAccessKeyName)) return Status::kUnsupported;
  return account;
}

Result<Bytes> PasswordStore::NewChallenge(UserHandle user) {
  challenge_ = TRY(Challenge::For(TRY(FindKeyHolder(user))));
  return challenge_->text();
}

Status PasswordStore::VerifyResponse(UserHandle user, Bytes response) {
  const Account key_holder = TRY(FindKeyHolder(user));
  if (!challenge_) return Status::kNotReady;
  if (wrong_responses_ == kMostWrongResponses) return Status::kAccessDenied;
  if (!challenge_->IsAnsweredBy(key_holder, response)) {
    return ++wrong_responses_ == kMostWrongResponses ? Status::kAccessDenied
                                                     : Status::kSecurityViolation;
  }
  wrong_responses_ = 0;
  challenge_.reset();
  LogIn(key_holder);
  return Status::kSuccess;
}

bool PasswordStore::IsAdministratorLoggedIn() const {
  return logged_in_ && logged_in_->role == UserRole::kAdministrator;
}

// An administrator who types the old power-on password in setup stays the administrator.
void PasswordStore::LogIn(const Account& account) {
  if (IsAdministratorLoggedIn() && account.user.role != UserRole::kAdministrator) return;
  logged_in_ = account.user;
}

}  // namespace qv::board
