// The challenge that the holder of the local access key answers in place of a password.
#pragma once

#include "lib/uefi/pool.h"
#include "qv/password_store.h"

namespace qv::authentication {

// Asks the store for a new challenge, and returns it as a QR Code in a BMP file.
Result<PoolBytes> BuildChallengePicture(const PasswordStoreProtocol& store,
                                        const UserRecord& key_holder);

}  // namespace qv::authentication
