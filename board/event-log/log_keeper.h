#pragma once

#include "uefi/status.h"

namespace qv::board {

// Logs how the machine differs from the one that started last. When it does not, nothing is written
// to the flash.
Status LogMachineChanges();

}  // namespace qv::board
