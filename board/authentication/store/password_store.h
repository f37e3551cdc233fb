// The board's password store: the stored accounts, a change that is not kept yet, and the log-in.
#pragma once

#include "board/authentication/store/challenge.h"
#include "lib/uefi/protocols.h"

namespace qv::board {

class PasswordStore {
 public:
  Status Start();

  Status CreatePassword(Text name, Text password);
  Status ChangePassword(UserHandle user, Text current, Text replacement);
  Status RemoveUser(UserHandle user);
  Status RenameUser(UserHandle user, Text name);
  Status BeginChange();
  Status EndChange(bool keep);

  Result<PoolVector<UserRecord>> FindUsers(Text name, Text domain) const;
  Result<Account> FindAccount(UserHandle user) const;
  Result<UserHandle> IdentifyUser(Bytes templates) const;

  // Each of these two logs the user in when it succeeds.
  Status Verify(UserHandle user, CredentialForm form, Bytes credential);
  // kSecurityViolation for a wrong response, and kAccessDenied once there have been too many.
  Status VerifyResponse(UserHandle user, Bytes response);
  // Takes the place of the challenge before it.
  Result<Bytes> NewChallenge(UserHandle user);

  const std::optional<UserRecord>& logged_in() const { return logged_in_; }
  void LogOut() { logged_in_.reset(); }

 private:
  // SMM may have changed the variable, so it is read anew unless a change is open.
  Result<Accounts> Read() const { return open_change_ ? open_change_->Copy() : Accounts::Load(); }
  Status Write(Accounts accounts);

  Result<Account> FindKeyHolder(UserHandle user) const;
  Status CheckChangePolicy(const Accounts& accounts, const Account& account, bool removes) const;
  bool IsAdministratorLoggedIn() const;
  void LogIn(const Account& account);

  std::optional<Accounts> open_change_;
  std::optional<UserRecord> logged_in_;
  std::optional<Challenge> challenge_;
  // Counted across challenges, because Esc at the prompt brings a new one.
  int wrong_responses_ = 0;
  Installation installation_;
  Installation user_policy_;
};

}  // namespace qv::board
