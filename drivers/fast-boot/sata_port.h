#pragma once

namespace qv::fast_boot {

// Tells the platform the SATA port of the first hard drive in the stored UEFI order, so that it
// need start no other. Without such a drive the PCD is left alone.
void PublishBootSataPort();

}  // namespace qv::fast_boot
