// The prompt for a credential that the caller judges.
#pragma once

#include "drivers/authentication/attempts.h"
#include "lib/driver-support/driver_strings.h"
#include "qv/authentication.h"

namespace qv::authentication {

// kAborted for Esc, and the verifier's last status when its refusals use up the attempts of the
// boot. kSecurityViolation when nothing can be asked: the attempts had run out, or a prompt
// cannot be shown.
Status AuthenticateCommand(const DriverStrings& texts, Attempts& attempts, bool administrator_only,
                           CredentialVerifier verifier, void* context);

}  // namespace qv::authentication
