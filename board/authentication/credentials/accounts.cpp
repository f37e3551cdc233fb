#include "board/authentication/credentials/accounts.h"

#include "board/authentication/credentials/policy.h"
#include "board/variables.h"
#include "lib/uefi/variables.h"

namespace qv::board {
namespace {

bool FitsNameSlot(Text name) {
  return !name.empty() && name.size() < std::extent_v<decltype(UserRecord::name)>;
}

UserRole RoleOfLocal(Text name) {
  const bool administers = name == kAdminPasswordName || name == kLocalAccessKeyName;
  return administers ? UserRole::kAdministrator : UserRole::kUser;
}

// A salt must be unique, not secret, and SMM has no source of random bytes.
Account::Salt NewSalt(const UserRecord& user) {
  const uint64_t ticks = __builtin_ia32_rdtsc();
  return LoadRecord<Account::Salt>(Sha256({BytesOf(ticks), BytesOf(user)}));
}

}  // namespace

bool Account::HasPassword(Bytes password) const {
  return IsSecretEqual(Sha256({salt, password}), password_hash);
}

bool Account::HasFingerprint(Bytes finger_template) const {
  return IsSecretEqual(Sha256({salt, finger_template}), fingerprint_hash);
}

Result<Accounts> Accounts::Load() {
  Accounts loaded;
  const Result<PoolBytes> stored = GetVariableSized(kAccountsVariableName, kBoardVariableGuid);
  if (stored.status() == Status::kNotFound) return loaded;
  TRY(stored.status());
  TRY(loaded.accounts_.Resize(stored->size() / sizeof(Account)));
  CopyMemBounded(MutableElementBytes(loaded.accounts_), *stored);
  return loaded;
}

Status Accounts::Save() const {
  const Status status = WriteVariable(kAccountsVariableName, kBoardVariableGuid, kPersistent,
                                      ElementBytes(accounts_));
  return accounts_.empty() && status == Status::kNotFound ? Status::kSuccess : status;
}

Result<Accounts> Accounts::Copy() const {
  Accounts copy;
  TRY(copy.accounts_.AppendAll(accounts_));
  return copy;
}

const Account* Accounts::Find(UserHandle user) const {
  for (const Account& account : accounts_) {
    if (account.user.handle == user) return &account;
  }
  return nullptr;
}

const Account* Accounts::FindLocal(Text name) const {
  for (const Account& account : accounts_) {
    if (account.IsLocal(name)) return &account;
  }
  return nullptr;
}

bool Accounts::HasAdministrator() const {
  return FindLocal(kAdminPasswordName) || FindLocal(kLocalAccessKeyName);
}

Status Accounts::SetPassword(Text name, Text password) {
  TRY(CheckPasswordPolicy(password));
  if (!FindLocal(name)) TRY(AddLocal(name));
  Account& account = accounts_[IndexOf(*FindLocal(name))];
  // The fingerprint's hash cannot be made again with another salt.
  if (!account.HasAnyFingerprint()) account.salt = NewSalt(account.user);
  account.password_hash = Sha256({account.salt, ElementBytes(password)});
  return Status::kSuccess;
}

Status Accounts::AddLocal(Text name) {
  if (!FitsNameSlot(name)) return Status::kInvalidParameter;
  UserHandle highest = 0;
  for (const Account& account : accounts_) {
    if (account.user.handle > highest) highest = account.user.handle;
  }
  Account account{.user = {.handle = highest + 1, .role = RoleOfLocal(name)}};
  StoreInSlot(account.user.name, name);
  return accounts_.Append(account);
}

Status Accounts::Rename(UserHandle user, Text name) {
  if (!FitsNameSlot(name)) return Status::kInvalidParameter;
  const Account* account = Find(user);
  if (!account) return Status::kNotFound;
  const Account* namesake = FindLocal(name);
  StoreInSlot(accounts_[IndexOf(*account)].user.name, name);
  if (namesake && namesake != account) accounts_.Erase(IndexOf(*namesake));
  return Status::kSuccess;
}

Status Accounts::Remove(UserHandle user) {
  const Account* account = Find(user);
  if (!account) return Status::kNotFound;
  accounts_.Erase(IndexOf(*account));
  return Status::kSuccess;
}

}  // namespace qv::board
