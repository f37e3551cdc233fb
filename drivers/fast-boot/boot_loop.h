#pragma once

#include "lib/boot-manager/boot.h"

namespace qv::fast_boot {

// Boots the fixed, non-USB devices of the stored UEFI order, then those of the stored legacy order.
// Returns when every attempt has returned.
void FastBootLoop(OptionBooter& booter);

}  // namespace qv::fast_boot
