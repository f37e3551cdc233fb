#include "board/authentication/credentials/administrator.h"

#include "board/authentication/credentials/accounts.h"

namespace qv::board {
namespace {

Status Authorize(const Accounts& accounts, Text password) {
  if (accounts.FindLocal(kLocalAccessKeyName)) return Status::kAccessDenied;
  const Account* administrator = accounts.FindLocal(kAdminPasswordName);
  const bool allowed = !administrator || administrator->HasPassword(ElementBytes(password));
  return allowed ? Status::kSuccess : Status::kAccessDenied;
}

}  // namespace

Status CheckAdminPassword(Text password) { return Authorize(TRY(Accounts::Load()), password); }

Status ChangeAdminPassword(Text current, Text replacement) {
  Accounts accounts = TRY(Accounts::Load());
  TRY(Authorize(accounts, current));
  if (!replacement.empty()) {
    TRY(accounts.SetPassword(kAdminPasswordName, replacement));
  } else if (const Account* administrator = accounts.FindLocal(kAdminPasswordName)) {
    TRY(accounts.Remove(administrator->user.handle));
  }
  return accounts.Save();
}

}  // namespace qv::board
