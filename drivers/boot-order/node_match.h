// Whether a boot option leads to the device of a category node. Only a lack of memory is an error.
#pragma once

#include "lib/boot-manager/bbs.h"
#include "lib/boot-manager/path_match.h"
#include "qv/boot_devices.h"

namespace qv::boot_order {

// The option's device is present, lies on the node's path and has a medium that the node takes.
// Only a legacy option needs `bbs_table`.
Result<bool> OptionMatchesNode(const LoadOptionRecord& option, const BootCategoryNode& node,
                               BbsTable bbs_table, MatchNetwork match_network);

// The full path of a loader that took over its disk's option, and so stands for that disk. Nothing
// for any other option, or when the partition is gone.
Result<std::optional<OwnedDevicePath>> ExpandTakenOverPath(const LoadOptionRecord& option);

}  // namespace qv::boot_order
