#pragma once

#include "uefi/guid.h"

namespace qv::test {

// The SMM handler that answers a function request with its data back to front.
inline constexpr Guid kMirrorGuid = "A83F61D9-07C4-4B5E-9D22-6E1B8F40C7A5"_guid;

}  // namespace qv::test
