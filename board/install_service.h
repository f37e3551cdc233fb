#pragma once

#include "lib/uefi/protocols.h"

namespace qv::board {

// For the rest of this boot: the driver is never unloaded.
template <Protocol P>
Status InstallService(const P& table) {
  Handle handle = nullptr;
  return phase::InstallProtocol(&handle, P::kGuid, const_cast<P*>(&table));
}

}  // namespace qv::board
