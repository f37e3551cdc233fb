// Looking up the local records of the platform's password store.
#pragma once

#include "lib/uefi/protocols.h"
#include "lib/uefi/text.h"
#include "qv/password_store.h"

namespace qv {

inline Result<PasswordStoreProtocol*> LocatePasswordStore() {
  return Require<PasswordStoreProtocol>();
}

// kNotFound when the store has no such record; any other error means that it could not say.
Result<UserRecord> FindLocalUser(const PasswordStoreProtocol& store, CText name);

// False also when there is no store, or it cannot say.
bool IsUserRecordSet(CText name);

}  // namespace qv
