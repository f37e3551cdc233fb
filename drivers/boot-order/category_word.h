// The word for an option's kind of device, such as "HDD", where no category node names it.
#pragma once

#include "lib/boot-manager/load_option.h"

namespace qv::boot_order {

Text UefiCategoryWord(const LoadOptionRecord& option);

// Empty when neither the BBS index nor the device type tells.
Text LegacyCategoryWord(const LoadOptionRecord& option);

}  // namespace qv::boot_order
