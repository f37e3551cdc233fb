// A recovery that an application of the OS has asked for.
#pragma once

#include "lib/driver-support/driver_strings.h"
#include "qv/recovery.h"

namespace qv::revanta {

// Starts it, if there is one; after an attempt that failed, the user decides. The request stays
// pending until the platform clears it.
Status ServePendingRequest(const DriverStrings& texts, const RecoveryToken& token);

}  // namespace qv::revanta
