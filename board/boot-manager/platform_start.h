// What happens between the dispatcher's last driver and the first contact with a device.
#pragma once

namespace qv::board {

// The core enters the boot manager only when every driver that can start has started, in DXE and in
// SMM. That is the moment to let the product's drivers in.
void StartProductDrivers();

// Enumerates PCI, has the ACPI tables made, signals End-of-DXE and locks SMM.
void FinishPlatformStart();

}  // namespace qv::board
