#pragma once

#include "lib/uefi/device_path.h"

namespace qv {

// Loads an image as a child of this one, without starting it: from `contents` or, when that is
// empty, from the path. An error leaves nothing in memory.
Result<Handle> LoadImage(bool boot_policy, DevicePath path, Bytes contents = {});

}  // namespace qv
