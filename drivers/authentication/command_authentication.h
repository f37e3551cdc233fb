// The prompt for a credential that the caller judges.
#pragma once

#include "lib/driver-support/driver_strings.h"
#include "qv/authentication.h"

namespace qv::authentication {

// kAborted for Esc, and the verifier's last status after three refusals.
Status AuthenticateCommand(const DriverStrings& texts, bool administrator_only,
                           CredentialVerifier verifier, void* context);

}  // namespace qv::authentication
