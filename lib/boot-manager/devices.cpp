#include "lib/boot-manager/devices.h"

#include "lib/boot-manager/path_match.h"
#include "lib/boot-manager/short_form.h"
#include "lib/uefi/availability.h"
#include "lib/uefi/dxe/device_path.h"
#include "uefi/file.h"
#include "uefi/pci.h"

namespace qv {
namespace {

// The first handle with the protocol that `accepts` takes, given the handle and its path. Null when
// there is none.
template <Protocol P, class Predicate>
Result<Handle> FindDevice(Predicate accepts) {
  const HandleList handles = TRY(HandlesWith<P>());
  for (const Handle handle : handles) {
    const std::optional<DevicePath> path = DevicePathOf(handle);
    if (path && accepts(handle, *path)) return handle;
  }
  return Handle{};
}

Result<DevicePath> PathOfFound(Handle handle) {
  if (!handle) return Status::kNotFound;
  return *DevicePathOf(handle);
}

Result<DevicePresence> FindDeviceAlong(DevicePath path) {
  const auto is_along = [&](Handle, DevicePath device) { return path.StartsWith(device); };
  const auto is_along_without_blocks = [&](Handle handle, DevicePath device) {
    return path.StartsWith(device) && !HasProtocol<BlockIoProtocol>(handle);
  };
  if (const Handle disk = TRY(FindDevice<BlockIoProtocol>(is_along))) {
    return DevicePresence{true, ProtocolOn<BlockIoProtocol>(disk)};
  }
  if (TRY(FindDevice<SimpleFileSystemProtocol>(is_along_without_blocks))) {
    return DevicePresence{true};
  }
  return DevicePresence{TRY(FindDevice<LoadFileProtocol>(is_along)) != nullptr};
}

bool IsAt(PciIoProtocol* pci, const PciLocation& location) {
  size_t segment = 0;
  PciLocation actual{};
  return pci &&
         !pci->GetLocation(pci, &segment, &actual.bus, &actual.device, &actual.function)
              .IsError() &&
         actual == location;
}

}  // namespace

Result<DevicePresence> CheckOptionDevicePresent(DevicePath option_path) {
  if (!IsHardDriveShortPath(option_path)) return FindDeviceAlong(option_path);
  const auto full_path = TRY(IfAvailable(ExpandHardDriveShortPath(option_path)));
  if (!full_path) return DevicePresence{};
  return FindDeviceAlong(*full_path);
}

bool IsGptPartitionHandle(Handle handle) {
  const auto partition = FindHardDriveNode(DevicePathOf(handle).value_or(DevicePath()));
  return partition && partition->signature_type == PartitionSignatureType::kGuid;
}

bool HasDiskInterface(Handle handle, const Guid& interface) {
  const auto* disk = ProtocolOn<DiskInfoProtocol>(handle);
  return disk && disk->interface == interface;
}

uint8_t GetUsbInquiryType(Handle handle) {
  if (!HasDiskInterface(handle, kUsbDiskInterfaceGuid)) return 0;
  auto* disk = ProtocolOn<DiskInfoProtocol>(handle);
  ScsiInquiryData inquiry{};
  uint32_t size = sizeof inquiry;
  return disk->Inquiry(disk, &inquiry, &size).IsError() ? 0 : inquiry.peripheral_type;
}

bool MatchUsbClassNode(UsbIoProtocol& usb, DeviceNode node) {
  const std::optional<UsbClassNode> wanted = node.As<UsbClassNode>();
  UsbDeviceDescriptor device{};
  if (!wanted || usb.GetDeviceDescriptor(&usb, &device).IsError()) return false;

  const auto id_matches = [](uint16_t id, uint16_t actual) {
    return id == UsbClassNode::kAnyId || id == actual;
  };
  const auto code_matches = [](uint8_t code, uint8_t actual) {
    return code == UsbClassNode::kAnyCode || code == actual;
  };
  const auto class_matches = [&](uint8_t usb_class, uint8_t subclass, uint8_t protocol) {
    return code_matches(wanted->device_class, usb_class) &&
           code_matches(wanted->device_subclass, subclass) &&
           code_matches(wanted->device_protocol, protocol);
  };
  if (!id_matches(wanted->vendor_id, device.vendor_id) ||
      !id_matches(wanted->product_id, device.product_id)) {
    return false;
  }
  if (device.device_class != 0) {
    return class_matches(device.device_class, device.device_subclass, device.device_protocol);
  }
  // A device of class 0 leaves it to its interfaces to say what they are.
  UsbInterfaceDescriptor function{};
  return !usb.GetInterfaceDescriptor(&usb, &function).IsError() &&
         class_matches(function.interface_class, function.interface_subclass,
                       function.interface_protocol);
}

bool IsSamePciLocation(DevicePath path, const PciLocation& location) {
  return IsAt(ProtocolAlong<PciIoProtocol>(path), location);
}

Result<DevicePath> FindPciDevicePath(const PciLocation& location) {
  const auto is_wanted = [&](Handle handle, DevicePath) {
    return IsAt(ProtocolOn<PciIoProtocol>(handle), location);
  };
  return PathOfFound(TRY(FindDevice<PciIoProtocol>(is_wanted)));
}

Result<DevicePath> FindSataDiskPath(const PciLocation& controller, uint32_t port,
                                    uint32_t multiplier_port) {
  const auto is_wanted = [&](Handle handle, DevicePath path) {
    const std::optional<SataNode> sata = FindSataNode(path);
    return HasDiskInterface(handle, kAhciDiskInterfaceGuid) && sata && sata->hba_port == port &&
           sata->port_multiplier_port == multiplier_port && IsSamePciLocation(path, controller);
  };
  return PathOfFound(TRY(FindDevice<DiskInfoProtocol>(is_wanted)));
}

Result<DevicePath> FindNvmeDiskPath(const PciLocation& controller, uint32_t namespace_id) {
  const auto is_wanted = [&](Handle handle, DevicePath path) {
    const std::optional<NvmeNamespaceNode> nvme = FindNvmeNode(path);
    return HasDiskInterface(handle, kNvmeDiskInterfaceGuid) && nvme &&
           nvme->namespace_id == namespace_id && IsSamePciLocation(path, controller);
  };
  return PathOfFound(TRY(FindDevice<DiskInfoProtocol>(is_wanted)));
}

}  // namespace qv
