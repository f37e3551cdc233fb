#include "lib/boot-manager/bbs.h"

#include "lib/boot-manager/description_text.h"
#include "lib/uefi/availability.h"
#include "lib/uefi/hardware.h"
#include "lib/uefi/protocols.h"
#include "qv/boot_devices.h"
#include "uefi/pci.h"

namespace qv {
namespace {

Text DeviceTypeName(BbsDeviceType type) {
  switch (type) {
    case BbsDeviceType::kFloppy:
      return u"Floppy";
    case BbsDeviceType::kHardDisk:
      return u"Harddisk";
    case BbsDeviceType::kCdRom:
      return u"CDROM";
    case BbsDeviceType::kPcmcia:
      return u"PCMCIAe";
    case BbsDeviceType::kUsb:
      return u"USB";
    case BbsDeviceType::kEmbeddedNetwork:
      return u"Network";
    case BbsDeviceType::kBootEntryVector:
      return u"BEVe";
    default:
      return u"Unknown";
  }
}

constexpr size_t kLongestBiosString = 59;

FixedText<kLongestBiosString> BiosString(PhysicalAddress address) {
  return WidenSlot<kLongestBiosString>(PhysicalMemory(address, kLongestBiosString));
}

// The path of the entry's device, as far as it can be told without the device's UEFI driver.
Result<OwnedDevicePath> FindEntryPath(const BbsEntry& entry, uint16_t index) {
  const PciLocation location = PciLocationOf(entry);
  if (kBbsDriveIndexes.Contains(index)) {
    if (const std::optional<uint32_t> port = SataPortOf(entry)) {
      return OwnedDevicePath::Join(TRY(FindSataDiskPath(location, *port, entry.ibv2)));
    }
    if (IsNvmeEntry(entry)) {
      return OwnedDevicePath::Join(TRY(FindNvmeDiskPath(location, entry.ibv2)));
    }
  }

  const DevicePath controller = TRY(FindPciDevicePath(location));
  if (kBbsUsbIndexes.Contains(index)) {
    constexpr uint8_t kAny = 0xFF;
    return OwnedDevicePath::Join(controller, UsbNode{.parent_port = kAny, .interface = kAny});
  }
  if (kBbsOptionRomIndexes.Contains(index) &&
      entry.device_type == BbsDeviceType::kEmbeddedNetwork) {
    return OwnedDevicePath::Join(controller, Ipv4Node{});
  }
  return OwnedDevicePath::Join(controller);
}

Result<OwnedDevicePath> BuildBbsPath(const BbsEntry& entry, const LegacyOptionName& name,
                                     DevicePath device) {
  std::array<uint8_t, kLongestLegacyOptionName + 1> narrow_name{};
  std::copy_n(name.c_str(), name.size(), narrow_name.begin());
  OwnedDevicePath path;
  TRY(path.Append(BbsNode{.device_type = entry.device_type, .status_flags = entry.status_flags},
                  Bytes(narrow_name).first(name.size() + 1)));
  TRY(path.Append(device));
  return path;
}

}  // namespace

Result<BbsInfo> GetBbsInfo() {
  auto* bios = TRY(Require<LegacyBiosProtocol>());
  uint16_t hdd_count = 0;
  HddInfo* hdd_info = nullptr;
  uint16_t count = 0;
  BbsEntry* entries = nullptr;
  TRY(bios->GetBbsInfo(bios, &hdd_count, &hdd_info, &count, &entries));
  return BbsInfo{.table = std::span(entries, entries ? count : 0),
                 .has_hdd_info = hdd_info != nullptr};
}

bool IsBootDevice(const BbsEntry& entry) {
  return entry.boot_priority < kBbsDoNotBootFrom || entry.boot_priority == kBbsUnprioritized;
}

PciLocation PciLocationOf(const BbsEntry& entry) {
  return {entry.bus, entry.device, entry.function};
}

std::optional<uint32_t> SataPortOf(const BbsEntry& entry) {
  if (!(entry.ibv1 & kBbsSataFlag)) return std::nullopt;
  return entry.ibv1 & ~kBbsSataFlag;
}

bool IsNvmeEntry(const BbsEntry& entry) {
  return entry.base_class == kPciClassMassStorage && entry.subclass == kPciSubclassNvme;
}

LegacyOptionName BuildLegacyOptionName(const BbsEntry& entry) {
  const PhysicalAddress manufacturer = entry.manufacturer.Address();
  const PhysicalAddress description = entry.description.Address();
  if (!manufacturer && !description) return LegacyOptionName(DeviceTypeName(entry.device_type));

  LegacyOptionName name;
  if (manufacturer) name.Append(BiosString(manufacturer));
  if (description && description != manufacturer) {
    if (manufacturer) name.Append(u": ");
    name.Append(BiosString(description));
  }
  return name;
}

Result<LoadOptionRecord> BuildLegacyOption(const BbsEntry& entry, uint16_t index) {
  const std::optional<OwnedDevicePath> device = TRY(IfAvailable(FindEntryPath(entry, index)));
  if (!device) return Status::kInvalidParameter;
  const LegacyOptionName name = BuildLegacyOptionName(entry);
  const OwnedDevicePath path = TRY(BuildBbsPath(entry, name, *device));
  const uint8_t category =
      entry.device_type == BbsDeviceType::kCdRom ? kRemovableCategory : kFixedCategory;
  return InitLoadOption(kLoadOptionActive, name, path, BytesOf(index), {.category = category});
}

}  // namespace qv
