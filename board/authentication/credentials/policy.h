// What a new password must look like.
#pragma once

#include "lib/uefi/text.h"

namespace qv::board {

// kSecurityViolation when the password breaks a rule of QV_SecurityOptions, is empty, or is too
// long to be typed at a prompt.
Status CheckPasswordPolicy(Text password);

}  // namespace qv::board
