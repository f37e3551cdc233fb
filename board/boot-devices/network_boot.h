#pragma once

#include "uefi/status.h"

namespace qv::board {

// Preparing means connecting the network cards, which the fast path has not done. It fails on a
// machine that has none.
Status StartNetworkBootPreparation();

}  // namespace qv::board
