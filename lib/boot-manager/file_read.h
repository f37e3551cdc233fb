#pragma once

#include "lib/uefi/device_path.h"

namespace qv {

// The image that a full path names: a file of a firmware volume, a file on a file system, or what
// a Load File device produces under boot policy. Nothing is connected for it.
//
// kNotFound says that the file is not there: no such device lies on the path, or the one that does
// has no such file. Any other failure, such as a disk that cannot be read just now, is passed on; a
// partition that is there but has no file system is kNotReady.
Result<PoolBytes> ReadFileByDevicePath(DevicePath path);

}  // namespace qv
