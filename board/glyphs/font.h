#pragma once

#include "lib/uefi/bytes.h"

namespace qv::board {

// An HII simple-font package with the characters beyond Latin-1 that any text uses. It is made by
// tools/font_package.py.
extern const Bytes kFontPackage;

}  // namespace qv::board
