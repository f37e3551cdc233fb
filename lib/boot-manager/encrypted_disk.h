#pragma once

#include "lib/boot-manager/load_option.h"

namespace qv {

// Whether the option's device is a fixed disk with a full-volume-encrypted (FVE) volume on it. What
// cannot be read counts as not encrypted.
bool IsFveBootOption(const LoadOptionRecord& option);

}  // namespace qv
