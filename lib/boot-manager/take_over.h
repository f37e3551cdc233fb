// An OS's loader option and the option of the disk it lies on would boot the same disk, so the
// loader takes the disk's place. The disk's option is kept as a backup, and returns when the loader
// is gone.
#pragma once

#include "lib/boot-manager/load_option.h"

namespace qv {

// Settles `option`, which is one of `listed`, the options of BootOrder. `devices` are the
// enumerated options, and lose the one that `option` turns out to stand for. False when the option
// neither has a hard-drive short path nor leads into an enumerated disk.
//
// A loader is withdrawn only when it is known to be gone: no partition matches its path, or the
// file system has no such file. One whose disk cannot be read is left as it is. Whichever write
// fails or is cut short, a loader that loads is still in BootOrder afterwards.
Result<bool> ReconcileShortFormOption(LoadOptionRecord& option, const LoadOptions& listed,
                                      LoadOptions& devices);

// Whether the path has a SATA node with a port-multiplier port other than 0. For such a disk
// ReconcileShortFormOption itself keeps the enumerated option from being added again.
bool HasMultiplierPort(DevicePath path);

}  // namespace qv
