// Starting the drivers of devices.
#pragma once

#include "lib/uefi/device_path.h"

namespace qv {

Status ConnectRecursively(Handle controller);
// Makes the controller's children, or the one that `remaining` leads to, without connecting them.
Status ConnectOneLevel(Handle controller, DevicePath remaining = {});

// Connects every handle recursively, then runs the dispatcher once and returns its status.
Status ConnectAll();

// Connects the controllers along the path and no others. Fails when it cannot reach the path's
// end, as with a path that ends in a file name, but what it connected stays connected.
Status ConnectDevicePath(DevicePath path);

// Returns the status of the last step taken.
Status ConnectAllUsbHosts();

// Offers a path that begins with a USB class or WWID node to every USB host controller.
Status ConnectUsbShortFormPath(DevicePath path);

}  // namespace qv
