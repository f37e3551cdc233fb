// The board's own variables.
#pragma once

#include "lib/uefi/variables.h"

namespace qv::board {

inline constexpr Guid kBoardVariableGuid = "726C795C-486C-4C1F-A6E7-15699C5B8A5F"_guid;

}  // namespace qv::board
