#pragma once

#include "drivers/setup-pages/info_lines.h"
#include "qv/setup_display.h"

namespace qv::setup_pages {

// Shows the first two processors with their caches, and marks them present in `flags`.
void ShowProcessors(const InfoLines& lines, QvCpuFlagsRecord& flags);

}  // namespace qv::setup_pages
