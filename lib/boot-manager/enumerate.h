#pragma once

#include "lib/boot-manager/load_option.h"

namespace qv {

struct BootDevices {
  // An active option without a number for each connected device that could boot: removable disks,
  // fixed disks, file systems without blocks and, while network boot is on, Load File devices.
  LoadOptions options;
  // While the setting of network boot cannot be read, the Load File devices come last in
  // `options` all the same, so that none of their options counts as gone. There are this many,
  // and none of them is to get an option that it does not have.
  size_t unsettled = 0;
};

// Complete or an error, because a device that is missing counts as gone.
Result<BootDevices> EnumerateBootOptions();

}  // namespace qv
