// Questions about the devices that are present.
#pragma once

#include "lib/boot-manager/load_option.h"
#include "uefi/disk.h"
#include "uefi/usb.h"

namespace qv {

struct DevicePresence {
  bool present = false;
  // Null for a device without blocks.
  BlockIoProtocol* block_io = nullptr;
};

// Whether an option's path, which may be a hard-drive short path, leads into a disk, a file system
// or a Load File device. Only a lack of memory is an error.
Result<DevicePresence> CheckOptionDevicePresent(DevicePath option_path);

bool IsGptPartitionHandle(Handle handle);

// Whether the handle's Disk Info reports that interface.
bool HasDiskInterface(Handle handle, const Guid& interface);

// The SCSI peripheral type of a USB drive; 0, as for a plain disk, when there is no answer.
uint8_t GetUsbInquiryType(Handle handle);

bool MatchUsbClassNode(UsbIoProtocol& usb, DeviceNode node);

// The segment plays no part.
struct PciLocation {
  friend bool operator==(const PciLocation&, const PciLocation&) = default;

  size_t bus;
  size_t device;
  size_t function;
};

// Whether the last PCI device along the path is the one at `location`.
bool IsSamePciLocation(DevicePath path, const PciLocation& location);

// The paths are those of the devices' handles; kNotFound when there is no such device.
Result<DevicePath> FindPciDevicePath(const PciLocation& location);
Result<DevicePath> FindSataDiskPath(const PciLocation& controller, uint32_t port,
                                    uint32_t multiplier_port);
Result<DevicePath> FindNvmeDiskPath(const PciLocation& controller, uint32_t namespace_id);

}  // namespace qv
