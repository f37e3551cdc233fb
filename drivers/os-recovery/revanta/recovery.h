// One recovery, from the request to the launch.
#pragma once

#include "lib/driver-support/driver_strings.h"
#include "qv/recovery.h"

namespace qv::revanta {

// What OsRecoveryProtocol::StartRecovery does. It succeeds, doing nothing, while recovery is
// switched off; kAborted says that a setting or the user declined, and kNotFound that prompts are
// bypassed or that the factory mode has no such recovery.
Status Recover(const DriverStrings& texts, RecoveryType type, const RecoveryToken& token);

}  // namespace qv::revanta
