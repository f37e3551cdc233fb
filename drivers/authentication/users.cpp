#include "drivers/authentication/users.h"

namespace qv::authentication {
namespace {

Result<UserList> FindUserRecords(const PasswordStoreProtocol& store, bool domain_mode) {
  const char16_t* domain = domain_mode ? kAnyName : kLocalDomain;
  size_t size = 0;
  size_t count = 0;
  const Status probe = store.FindUsers(kAnyName, domain, &size, nullptr, &count);
  if (probe != Status::kBufferTooSmall) {
    TRY(probe);
    return UserList();
  }
  UserList users = TRY(UserList::Allocate(size / sizeof(UserRecord)));
  size = ElementBytes(users).size();
  TRY(store.FindUsers(kAnyName, domain, &size, users.data(), &count));
  users.Truncate(count);
  return users;
}

std::optional<size_t> IndexOfUser(const UserList& users, Text name) {
  for (size_t i = 0; i < users.size(); ++i) {
    if (IsUserRecordNamed(users[i], name)) return i;
  }
  return std::nullopt;
}

}  // namespace

bool IsUserRecordNamed(const UserRecord& user, Text name) {
  return SlotText(user.name) == name && SlotText(user.domain).empty();
}

bool IsAdministratorRecord(const UserRecord& user) {
  return IsUserRecordNamed(user, kAdminPasswordName) ||
         IsUserRecordNamed(user, kLocalAccessKeyName);
}

Result<UserRecord> FindAdministrator(const PasswordStoreProtocol& store) {
  const Result<UserRecord> key = FindLocalUser(store, kLocalAccessKeyName);
  return key.status() == Status::kNotFound ? FindLocalUser(store, kAdminPasswordName) : key;
}

Result<UserRecord> LoggedInUser(const PasswordStoreProtocol& store) {
  UserRecord user{};
  size_t size = sizeof user;
  TRY(store.GetLoggedInUser(&size, &user));
  return user;
}

Result<UserList> GetBootUserList(const PasswordStoreProtocol& store, bool domain_mode) {
  UserList users = TRY(FindUserRecords(store, domain_mode));
  // A password that the OS asked for guards nothing until it is accepted. It goes first, so that it
  // can neither log anybody in nor stand in for the last user whom the rules below keep.
  while (const auto index = IndexOfUser(users, kPendingPowerOnPasswordName)) users.Erase(*index);
  if (domain_mode) RemoveUserRecord(users, kPowerOnPasswordName);
  if (IndexOfUser(users, kLocalAccessKeyName)) RemoveUserRecord(users, kAdminPasswordName);
  // The remote user is never at the keyboard, so it goes even when nobody else is left.
  if (const auto remote = IndexOfUser(users, kRemoteUserName)) users.Erase(*remote);
  return users;
}

void RemoveUserRecord(UserList& users, Text name) {
  const std::optional<size_t> index = IndexOfUser(users, name);
  if (index && users.size() > 1) users.Erase(*index);
}

}  // namespace qv::authentication
