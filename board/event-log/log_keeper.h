#pragma once

#include "uefi/status.h"

namespace qv::board {

// Serves the setting "Clear BIOS Event Log on Next Boot", and switches it off again.
Status ClearLogOnRequest();

// Logs how the machine differs from the one that started last. When it does not, nothing is written
// to the flash.
Status LogMachineChanges();

}  // namespace qv::board
