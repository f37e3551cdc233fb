// The steps of a boot that may prompt. One that needs a protocol does nothing without it.
#pragma once

#include "qv/recovery.h"

namespace qv::board {

// Returns only when the machine may boot.
void AuthenticateAtPowerOn();

// Setup can leave a request in CMOS, which blocks the fast path until it is taken.
void AnswerOptionRomRequest();

void EnterSetup();
void StartUserRecovery(const RecoveryToken& token);

}  // namespace qv::board
