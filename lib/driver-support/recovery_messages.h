// What the boot services tell SMM about an OS recovery.
#pragma once

#include "lib/uefi/result.h"
#include "qv/recovery.h"

namespace qv {

// An answer of another size than a message's is kBadBufferSize.
Result<RecoveryToken> FetchRecoveryToken();

// Returns the handler's status, or kNotFound when there is no handler.
Status SendRecoveryMessage(OsRecoveryFunction function, OsRecoverySmmMessage message);

}  // namespace qv
