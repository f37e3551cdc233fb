#pragma once

#include "lib/uefi/device_path.h"

namespace qv {

// The image that a full path names: a file of a firmware volume, a file on a file system, or what
// a Load File device produces under boot policy. Nothing is connected for it.
Result<PoolBytes> ReadFileByDevicePath(DevicePath path);

}  // namespace qv
