// The names that drivers give the devices they manage. A name stays its driver's; a device without
// one is an error.
#pragma once

#include "lib/uefi/text.h"
#include "uefi/base.h"

namespace qv {

Result<Text> GetNvmeControllerName(Handle handle);

// The name of the network controller that a Load File device hangs from.
Result<Text> GetLoadFileControllerName(Handle handle);

}  // namespace qv
