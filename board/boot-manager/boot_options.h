#pragma once

namespace qv::board {

// Returns when nothing booted.
void BootFromOptions();

}  // namespace qv::board
