// The boot manager's calls into the product that may prompt. Without the product's protocol, each
// does nothing.
#pragma once

namespace qv::board {

// Returns only when the machine may boot.
void AuthenticateAtPowerOn();

void EnterSetup();
void StartUserRecovery();

}  // namespace qv::board
