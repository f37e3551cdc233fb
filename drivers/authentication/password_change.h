// Changing the power-on password at its own prompt.
#pragma once

#include "drivers/authentication/prompt_loop.h"

namespace qv::authentication {

// The right current password authenticates the person, whatever becomes of the change.
PromptJudge::HotKeyOutcome ChangePowerOnPassword(const PromptServices& services,
                                                 const UserRecord& user);

}  // namespace qv::authentication
