#pragma once

#include "lib/uefi/dxe/services.h"

namespace qv {

// Does nothing before there is a console.
inline void ClearScreen() {
  if (auto* console = System().console_out) Ignore(console->ClearScreen(console));
}

}  // namespace qv
