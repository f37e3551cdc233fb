#include "lib/driver-support/password_store.h"

namespace qv {

Result<UserRecord> FindLocalUser(const PasswordStoreProtocol& store, CText name) {
  UserRecord record{};
  size_t size = sizeof record;
  size_t count = 0;
  TRY(store.FindUsers(name.c_str(), kLocalDomain, &size, &record, &count));
  if (count == 0) return Status::kNotFound;
  if (count > 1) return Status::kProtocolError;
  return record;
}

bool IsUserRecordSet(CText name) {
  const auto store = LocatePasswordStore();
  return store && FindLocalUser(**store, name);
}

}  // namespace qv
