#pragma once

#include "lib/driver-support/driver_strings.h"

namespace qv::authentication {

// Tells the platform and the person, and halts until the power goes.
[[noreturn]] void LockSystem(const DriverStrings& texts);

}  // namespace qv::authentication
