// An OS's loader option and the option of the disk it lies on would boot the same disk, so the
// loader takes the disk's place. The disk's option is kept as a backup, and returns when the loader
// is gone.
#pragma once

#include "lib/boot-manager/option_variables.h"

namespace qv {

// What a refresh leaves for ClaimDisksGivenBack.
struct DisksGivenBack {
  // The loaders that may take over a disk that is given back: those that lead into a disk which
  // another loader stands for, or into none that is enumerated.
  OptionOrder waiting;
  // The numbers that a loader which is gone has given back to the option of its disk.
  OptionOrder disks;
};

// Settles `option`, which is one of `listed`, the options of BootOrder. `devices` are the
// enumerated options, and lose the one that `option` turns out to stand for. False when the option
// neither has a hard-drive short path nor leads into an enumerated disk.
//
// A loader is withdrawn only when it is known to be gone: no partition matches its path, or the
// file system has no such file. One whose disk cannot be read is left as it is. Whichever write
// fails or is cut short, a loader that loads is still in BootOrder afterwards.
//
// A loader that may take over a disk later in the refresh joins `given_back.waiting`, and the
// number that a withdrawn loader gives back to its disk's option joins `given_back.disks`.
Result<bool> ReconcileShortFormOption(LoadOptionRecord& option, const LoadOptions& listed,
                                      LoadOptions& devices, DisksGivenBack& given_back);

// The waiting loaders take over the disk options that loaders which are gone have given back, so
// that a take-over is settled in one boot.
Status ClaimDisksGivenBack(const DisksGivenBack& given_back, const LoadOptions& listed,
                           LoadOptions& devices);

// An OS tool takes the trailer for optional data of its own, and may write a loader without it. A
// loader that took over its disk still has that disk's option in its backup, which tells the
// take-over again; the trailer goes back after what the OS wrote.
Status RecallTakeOver(LoadOptionRecord& option);

// An option that cannot be read just now goes on standing for the device of its backup: a loader
// for the disk that it took over, and a device's option for the node option that it replaced.
Status ClaimDevicesOfUnreadable(std::span<const OptionNumber> unreadable, LoadOptions& devices);

// Whether the path has a SATA node with a port-multiplier port other than 0. Only
// ReconcileShortFormOption keeps such a disk from getting an option again, not the partition cache.
bool HasMultiplierPort(DevicePath path);

}  // namespace qv
