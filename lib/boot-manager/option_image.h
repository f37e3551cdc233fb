// From an option's path, which may be a short form or name no file, to the image that it means.
#pragma once

#include "lib/uefi/device_path.h"

namespace qv {

struct OptionImage {
  OwnedDevicePath path;  // The full path of the file that was read.
  PoolBytes bytes;
};

// Connects what the path needs.
Result<OptionImage> GetLoadOptionBuffer(DevicePath path);

}  // namespace qv
