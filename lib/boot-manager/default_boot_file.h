// \EFI\BOOT\BOOTX64.EFI, which stands in when an option names a device but no file on it.
#pragma once

#include "lib/uefi/device_path.h"

namespace qv {

// The first volume below `path` whose default boot file is an application that this machine can
// run. The device is connected for it. Volumes that the boot-order engine lists by label, or that
// the platform excludes, are passed over.
Result<Handle> FindDefaultBootHandle(DevicePath path);

Result<OwnedDevicePath> DefaultBootFilePath(Handle volume);

}  // namespace qv
