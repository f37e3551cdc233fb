#pragma once

#include "uefi/status.h"

namespace qv {

// Brings the legacy options, BootOrder and the stored legacy order in step with the BBS table.
// kNotFound without a legacy BIOS. Failed writes and a lack of memory are treated as
// RefreshAllBootOptions treats them.
Status LegacyRefreshHook();

}  // namespace qv
