// The administrator password, for the SMM services, whose callers send it with each request.
#pragma once

#include "lib/uefi/text.h"

namespace qv::board {

// kSuccess when `password` is the administrator password, or when the machine has no administrator
// credential; otherwise kAccessDenied. A local access key takes the place of the password, so with
// one no password is good enough.
Status CheckAdminPassword(Text password);

// Sets or changes the password or, with an empty `replacement`, removes it. `current` must pass
// CheckAdminPassword. kSecurityViolation when the policy is not met.
Status ChangeAdminPassword(Text current, Text replacement);

}  // namespace qv::board
