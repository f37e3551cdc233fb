#pragma once

#include "drivers/setup-pages/info_lines.h"
#include "qv/setup_display.h"

namespace qv::setup_pages {

// Shows the memory's size, speed and slots, and counts the slots of each array in `flags`.
void ShowMemory(const InfoLines& lines, QvCpuFlagsRecord& flags);

}  // namespace qv::setup_pages
