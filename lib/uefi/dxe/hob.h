// What the pre-memory phase handed over.
#pragma once

#include "lib/uefi/bytes.h"
#include "uefi/hob.h"

namespace qv {

// Nothing when the platform has no HOB list.
std::optional<BootMode> GetBootMode();

// The payload of the first GUID HOB of that name, in place.
std::optional<MutableBytes> FindGuidHob(const Guid& name);

}  // namespace qv
