// Who must log in before the machine boots, and how.
#pragma once

#include "drivers/authentication/attempts.h"
#include "drivers/authentication/fingerprint_screen.h"

namespace qv::authentication {

// Once a screen is up, only a log-in, the lock-out or a lack of memory ends it. A store without
// users gives its own status, or kInvalidParameter. Users who cannot be asked lock the machine.
Status BootTimeAuthentication(const DriverStrings& texts, Attempts& attempts,
                              FingerprintScreen& fingerprint_screen);

}  // namespace qv::authentication
