#pragma once

#include "lib/boot-manager/load_option.h"

namespace qv {

// An active option without a number for each connected device that could boot: removable disks,
// fixed disks, file systems without blocks and, while network boot is on, Load File devices. The
// list is complete or an error, because a device that is missing from it counts as gone.
Result<LoadOptions> EnumerateBootOptions();

}  // namespace qv
