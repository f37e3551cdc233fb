#pragma once

#include <span>

// NOLINTBEGIN(readability-identifier-naming, bugprone-reserved-identifier): the linker's names.
extern "C" void (*const __init_array_start[])();
extern "C" void (*const __init_array_end[])();
// NOLINTEND(readability-identifier-naming, bugprone-reserved-identifier)

namespace qv {

// Runs the constructors of the image's globals. Their destructors never run.
inline void RunConstructors() {
  for (auto* constructor : std::span(+__init_array_start, +__init_array_end)) constructor();
}

}  // namespace qv
