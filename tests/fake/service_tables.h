// The boot and runtime services, wired to the pieces of the fake.
#pragma once

#include "uefi/system_table.h"

namespace qv::fake {

BootServicesTable MakeBootServices();
RuntimeServicesTable MakeRuntimeServices();

}  // namespace qv::fake
