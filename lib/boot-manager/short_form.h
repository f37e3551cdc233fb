// From a short-form path to the full path of what it names.
//
// A hard-drive short path is kNotFound when no partition matches it, and so is any other
// kind of path. The variable "HDDP" remembers the partitions found, the most recent first, so that
// a later boot connects one disk instead of everything.
#pragma once

#include "lib/uefi/device_path.h"

namespace qv {

// For a path that is about to be booted: its partition becomes the first of the cache.
Result<OwnedDevicePath> ExpandHardDrivePathCached(DevicePath path);

// For a path that is only looked at: a partition that is cached already keeps its place. Otherwise
// two loaders on different disks would reorder the cache, and wear the flash, on every boot.
Result<OwnedDevicePath> ExpandHardDriveShortPath(DevicePath path);

// From the cache alone. Nothing is connected or written, and the partition may be gone.
Result<OwnedDevicePath> ExpandHardDrivePathFromCache(DevicePath path);

// For a volume node and a firmware-file node. A volume that is present must hold the file, or the
// answer is kNotFound. One that is not is replaced by the first that holds it, this image's own
// before the others; when none does, the path comes back as it is.
Result<OwnedDevicePath> ExpandFvFilePath(DevicePath path);

}  // namespace qv
