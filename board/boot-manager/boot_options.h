#pragma once

namespace qv::board {

// BootNext, then the active options of BootOrder. Returns when nothing booted.
void BootFromOptions();

}  // namespace qv::board
