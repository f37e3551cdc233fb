#pragma once

#include "uefi/status.h"

namespace qv {

// Brings Boot#### and BootOrder in step with the devices that are present, and then calls
// `legacy_refresh` unless it is null. Does nothing unless the fast path is inhibited.
//
// A write that fails is passed over, and so is an option or a backup that cannot be read just now:
// nothing is deleted or unlisted on its account. A lack of memory ends the refresh, and what is
// left undone is done at the next boot.
Status RefreshAllBootOptions(Status (*legacy_refresh)());

}  // namespace qv
