#pragma once

#include "lib/boot-manager/status_codes.h"

namespace qv {

// Stores how many pages of each memory type the next boot should set aside, going by what this one
// used, so that the memory map stays the same from boot to boot. When that changes stored values,
// and the platform asks for it, the machine is reset.
void UpdateMemoryTypeInformation(const StatusReporter& reporter);

}  // namespace qv
