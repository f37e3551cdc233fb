// The names under which boot devices are offered. A description is part of an option's identity,
// so a lack of memory is an error here and never falls back to a plainer name.
#pragma once

#include "lib/uefi/text.h"
#include "uefi/base.h"

namespace qv {

// The best name there is: from the device, its driver or the platform, or else its category.
Result<PoolText> DescribeDisk(Handle handle);

// The category, followed by the network controller's name where its driver tells it.
Result<PoolText> DescribeLoadFileDevice(Handle handle);

// "Hard Drive", "IPV4 Network" and the like, from the handle's path.
Text GetCategoryDescription(Handle handle);

}  // namespace qv
