// Connecting the devices that a boot needs.
#pragma once

namespace qv::board {

// For the full path. It also starts the option ROMs.
void ConnectAllDevices();

// For the fast path, which boots only from a fixed disk that is connected already.
void ConnectFirstFixedDisk();

}  // namespace qv::board
