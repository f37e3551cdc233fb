#pragma once

namespace qv {

// Whether this boot may skip enumeration and boot straight from the stored orders. The answer can
// turn false later in the boot, so it is never kept.
bool IsFastBootPath();

}  // namespace qv
