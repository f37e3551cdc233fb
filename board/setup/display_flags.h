// The flags by which the forms show what this board, and this user, can do.
#pragma once

#include "lib/uefi/text.h"

namespace qv::board {

// Before the browser starts. The user has logged in as administrator, or there is none.
Status SetDisplayFlags();

// A password was created, changed or removed, which the next save commits.
Status NotePasswordChange(CText record_name, bool is_set);

bool IsPasswordChangePending();

// Brings the password flags of the form set on the screen up to date.
Status ShowPasswordFlags();

}  // namespace qv::board
