// The users of the board and the salted hashes of their credentials. tools/accounts.py writes the
// same format.
#pragma once

#include "board/authentication/credentials/digest.h"
#include "lib/uefi/text.h"
#include "qv/password_store.h"

namespace qv::board {

// An array of Account, in the board's namespace. It is kPersistent because SMM must reach it while
// the OS runs, and so the OS can reach it too.
inline constexpr char16_t kAccountsVariableName[] = u"BoardAccounts";

#pragma pack(push, 4)
struct Account {
  using Salt = std::array<uint8_t, 16>;

  UserRecord user;
  Salt salt;
  // Of the salt and the password's UTF-16 bytes; for the local access key, of the salt and the key.
  Digest password_hash;
  // Of the salt and a fingerprint template. All zero when none is enrolled.
  Digest fingerprint_hash;

  Text name() const { return SlotText(user.name); }
  Text domain() const { return SlotText(user.domain); }
  bool IsLocal(Text local_name) const { return name() == local_name && domain().empty(); }

  bool HasPassword(Bytes password) const;
  bool HasFingerprint(Bytes finger_template) const;
  bool HasAnyFingerprint() const { return !IsFilledWith(fingerprint_hash, 0); }
};
#pragma pack(pop)
static_assert(sizeof(Account) == 268);

// A working copy of the variable. A change leaves pointers into it dangling.
class Accounts {
 public:
  // Empty when there is no variable.
  static Result<Accounts> Load();
  Status Save() const;
  Result<Accounts> Copy() const;

  std::span<const Account> all() const { return accounts_; }
  // Null when there is no such account.
  const Account* Find(UserHandle user) const;
  const Account* FindLocal(Text name) const;
  // An administrator password or a local access key.
  bool HasAdministrator() const;

  // Sets the password of a local account, which is created if need be. kSecurityViolation when it
  // does not meet the password policy.
  Status SetPassword(Text name, Text password);
  // The account takes the place of a local one that has that name already.
  Status Rename(UserHandle user, Text name);
  Status Remove(UserHandle user);

 private:
  size_t IndexOf(const Account& account) const { return &account - accounts_.data(); }
  Status AddLocal(Text name);

  PoolVector<Account> accounts_;
};

}  // namespace qv::board
