#pragma once

#include "uefi/status.h"

namespace qv::board {

// Serves the F segment, the only part of the BIOS area that the product writes to.
Status StartLegacyRegion();

}  // namespace qv::board
