#pragma once

#include "uefi/guid.h"

namespace qv {

// Tells the user that Secure Boot refused an image, and waits for Enter. Shows nothing while Secure
// Boot is off or prompts are bypassed. `client` names the driver in the UI session.
void ShowSecureBootFailure(const Guid& client);

}  // namespace qv
