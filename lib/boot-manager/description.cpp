#include "lib/boot-manager/description.h"

#include "lib/boot-manager/controller_name.h"
#include "lib/boot-manager/description_text.h"
#include "lib/boot-manager/path_match.h"
#include "lib/uefi/availability.h"
#include "lib/uefi/dxe/device_path.h"
#include "lib/uefi/format.h"
#include "qv/boot_devices.h"
#include "uefi/disk.h"
#include "uefi/usb.h"

namespace qv {
namespace {

constexpr Text kMiscDevice = u"Misc Device";
constexpr Text kHardDrive = u"Hard Drive";

DevicePath PathOrEmpty(Handle handle) { return DevicePathOf(handle).value_or(DevicePath()); }

Result<PoolText> ReadUsbString(UsbIoProtocol& usb, uint8_t index) {
  char16_t* text = nullptr;
  TRY(usb.GetStringDescriptor(&usb, kUsbLanguageEnglish, index, &text));
  return PoolText::Adopt(text);
}

Result<PoolText> GetUsbDescription(Handle handle) {
  auto* usb = ProtocolAlong<UsbIoProtocol>(PathOrEmpty(handle));
  if (!usb) return Status::kNotFound;
  UsbDeviceDescriptor device{};
  TRY(usb->GetDeviceDescriptor(usb, &device));
  const auto maker = TRY(IfAvailable(ReadUsbString(*usb, device.manufacturer_string)));
  const auto product = TRY(IfAvailable(ReadUsbString(*usb, device.product_string)));
  const auto serial = TRY(IfAvailable(ReadUsbString(*usb, device.serial_number_string)));
  if (!maker && !product && !serial) return Status::kNotFound;

  const auto or_empty = [](const std::optional<PoolText>& text) {
    return text ? text->view() : Text();
  };
  return SqueezeBlanks(
      TRY(FormatPool(u"%s %s %s", or_empty(maker), or_empty(product), or_empty(serial))));
}

Result<PoolText> GetAtaDescription(DiskInfoProtocol& disk) {
  AtaIdentifyData identify{};
  uint32_t size = sizeof identify;
  TRY(disk.Identify(&disk, &identify, &size));
  for (size_t i = 0; i < identify.model.size(); i += 2) {
    std::swap(identify.model[i], identify.model[i + 1]);
  }
  return SqueezeBlanks(WidenSlot<sizeof identify.model>(identify.model));
}

Result<PoolText> GetScsiDescription(DiskInfoProtocol& disk) {
  constexpr size_t kStandardInquirySize = 96;
  std::array<uint8_t, kStandardInquirySize> answer{};
  uint32_t size = answer.size();
  TRY(disk.Inquiry(&disk, answer.data(), &size));
  const auto inquiry = LoadRecord<ScsiInquiryData>(answer);
  return SqueezeBlanks(TRY(FormatPool(u"%s %s", WidenSlot<sizeof inquiry.vendor>(inquiry.vendor),
                                      WidenSlot<sizeof inquiry.product>(inquiry.product))));
}

Result<PoolText> GetDiskInfoDescription(Handle handle) {
  auto* disk = ProtocolOn<DiskInfoProtocol>(handle);
  if (!disk) return Status::kNotFound;
  if (disk->interface == kIdeDiskInterfaceGuid || disk->interface == kAhciDiskInterfaceGuid) {
    return GetAtaDescription(*disk);
  }
  if (disk->interface == kScsiDiskInterfaceGuid) return GetScsiDescription(*disk);
  return Status::kNotFound;
}

// The NVMe driver names a namespace "serial-model-id", with both texts padded to their full width.
Result<PoolText> GetControllerNameDescription(Handle handle) {
  constexpr size_t kSerialLength = 19;
  constexpr size_t kModelLength = 39;
  const Text name = TRY(GetNvmeControllerName(handle));
  const size_t dash = name.find(u'-');
  if (dash == Text::npos) return Status::kNotFound;
  return FormatPool(u"%s-%s", TrimTrailingBlanks(name.substr(dash + 1, kModelLength)),
                    TrimTrailingBlanks(name.substr(0, kSerialLength)));
}

Result<PoolText> GetPlatformDescription(Handle handle) {
  const auto* description = ProtocolOn<PlatformBootDescriptionProtocol>(handle);
  if (!description) return Status::kNotFound;
  return PoolText::CopyOf(&description->first_character);
}

bool IsFloppyNode(DeviceNode node) {
  constexpr unsigned kProductShift = 16;
  // The expanded ACPI node begins like the plain one.
  const std::optional<AcpiNode> acpi = LoadWholeRecord<AcpiNode>(node.bytes());
  return node.type() == NodeType::kAcpi && acpi && acpi->hid >> kProductShift == kPnpFloppy;
}

bool HasOnlyLogicalUnits(DevicePath path) {
  return std::ranges::all_of(path, [](DeviceNode node) { return node.Is<LogicalUnitNode>(); });
}

// The category of a device whose path ends in this node.
Text CategoryOfLastNode(DeviceNode node, bool removable, bool wifi) {
  if (node.Is<AtapiNode>() || node.Is<SataNode>()) return removable ? u"DVD/CDROM" : kHardDrive;
  if (node.Is<ScsiNode>()) return u"SCSI Device";
  if (node.Is<UsbNode>()) return u"USB Device";
  if (node.Is<Ipv4Node>()) return wifi ? u"Wi-Fi IPV4 Network" : u"IPV4 Network";
  if (node.Is<Ipv6Node>()) return wifi ? u"Wi-Fi IPV6 Network" : u"IPV6 Network";
  if (node.Is<UriNode>()) return u"Http";
  return kMiscDevice;
}

}  // namespace

Result<PoolText> DescribeDisk(Handle handle) {
  for (const auto describe : {GetUsbDescription, GetDiskInfoDescription,
                              GetControllerNameDescription, GetPlatformDescription}) {
    if (auto description = TRY(IfAvailable(describe(handle)))) return *std::move(description);
  }
  return PoolText::CopyOf(GetCategoryDescription(handle));
}

Result<PoolText> DescribeLoadFileDevice(Handle handle) {
  constexpr size_t kLongestDescription = 99;
  const Text category = GetCategoryDescription(handle);
  const std::optional<Text> name = TRY(IfAvailable(GetLoadFileControllerName(handle)));
  if (!name) return PoolText::CopyOf(category);
  return PoolText::CopyOf(Format<kLongestDescription>(u"%s - %s", category, *name));
}

Text GetCategoryDescription(Handle handle) {
  const DevicePath path = PathOrEmpty(handle);
  const auto* block_io = ProtocolOn<BlockIoProtocol>(handle);
  const bool removable = block_io && block_io->media->removable_media;
  for (DevicePath rest = path; !rest.empty(); rest = rest.Rest()) {
    const DeviceNode node = rest.first();
    if (node.Is<ControllerNode>()) {
      if (!block_io) return kMiscDevice;
      return removable ? u"Removable Disk" : kHardDrive;
    }
    if (IsFloppyNode(node)) return u"Floppy";
    if (HasOnlyLogicalUnits(rest.Rest())) {
      return CategoryOfLastNode(node, removable, HasWifiNode(path));
    }
  }
  return kMiscDevice;
}

}  // namespace qv
