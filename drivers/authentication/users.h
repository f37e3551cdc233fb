// The records of the password store, as Keyhold sees them.
#pragma once

#include "lib/driver-support/password_store.h"

namespace qv::authentication {

using UserList = PoolVector<UserRecord>;

// A local record of that name.
bool IsUserRecordNamed(const UserRecord& user, Text name);
// The administrator password or the local access key.
bool IsAdministratorRecord(const UserRecord& user);

// The local access key if there is one, else the administrator password. Only kNotFound means that
// there is neither: a store that cannot say must not open the door.
Result<UserRecord> FindAdministrator(const PasswordStoreProtocol& store);

Result<UserRecord> LoggedInUser(const PasswordStoreProtocol& store);

// Those who may log in at boot.
Result<UserList> GetBootUserList(const PasswordStoreProtocol& store, bool domain_mode);

// Drops the local record of that name, unless it is the only record.
void RemoveUserRecord(UserList& users, Text name);

}  // namespace qv::authentication
