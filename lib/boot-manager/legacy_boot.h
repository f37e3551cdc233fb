#pragma once

#include "lib/boot-manager/eligibility.h"

namespace qv {

// Ranks the BBS table, the option's device first, and hands the option to the legacy BIOS. Devices
// that the boot settings or the stored legacy order rule out are marked as not to boot
// from; kNotFound when the option's own is one of them. kUnsupported without a legacy BIOS.
Status LegacyBootHook(const LoadOptionRecord& option, OrderRecordCache& cache);

}  // namespace qv
