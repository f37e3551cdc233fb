// PlatformSupport tells the forms which features this machine has.
#pragma once

#include "uefi/status.h"

namespace qv::setup_pages {

// All zero when the platform does not say.
void BuildPlatformSupport();

// Takes over the features that the platform knows only at End-of-DXE.
Status RefreshPlatformSupport();

}  // namespace qv::setup_pages
