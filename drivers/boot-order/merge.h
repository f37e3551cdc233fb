#pragma once

#include "uefi/status.h"

namespace qv::boot_order {

// An OS that registers its loader again leaves two options for it. The first such pair in
// BootOrder becomes one option, with the place and content of the earlier and the number and flags
// of the later; unless only the earlier holds a take-over or a category's place, when it stays as
// it is and the later goes. A write that fails is passed over, and never leaves BootOrder without
// the loader.
Status MergeDuplicateUefiOptions();

}  // namespace qv::boot_order
