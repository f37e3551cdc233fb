#include "lib/boot-manager/el_torito.h"

#include "lib/boot-manager/bbs.h"
#include "lib/uefi/dxe/device_path.h"
#include "lib/uefi/dxe/disk.h"

namespace qv {
namespace {

constexpr Lba kBootRecordBlock = 17;

struct [[gnu::packed]] BootRecordDescriptor {
  uint8_t type;
  std::array<char, 5> standard;
  uint8_t version;
  std::array<char, 23> boot_system;
  uint8_t unused[41];
  uint32_t catalog_block;
};
static_assert(offsetof(BootRecordDescriptor, catalog_block) == 71);

// The validation entry, and the start of the default entry.
struct BootCatalog {
  static constexpr uint8_t kHeaderId = 1;
  static constexpr uint16_t kKey = 0xAA55;
  static constexpr uint8_t kBootable = 0x88;

  uint8_t header_id;
  uint8_t platform_and_checksum[29];
  uint16_t key;
  uint8_t boot_indicator;
};
static_assert(offsetof(BootCatalog, boot_indicator) == 32);

// Whether the path goes through the entry's controller, on whichever bus, and then to its drive.
bool LeadsToDrive(DevicePath path, const BbsEntry& entry, DriveBus bus) {
  const std::optional<uint32_t> port = SataPortOf(entry);
  bool past_controller = false;
  for (const DeviceNode node : path) {
    if (!past_controller) {
      const std::optional<PciNode> pci = node.As<PciNode>();
      past_controller = pci && pci->device == static_cast<uint8_t>(entry.device) &&
                        pci->function == static_cast<uint8_t>(entry.function);
      continue;
    }
    if (bus == DriveBus::kUsb && node.Is<UsbNode>()) return true;
    const std::optional<SataNode> sata = node.As<SataNode>();
    if (sata && port && sata->hba_port == static_cast<uint16_t>(*port)) return true;
  }
  return false;
}

bool IsOpticalDrive(Handle handle, const BlockIoProtocol& drive, DriveBus bus) {
  if (bus == DriveBus::kSata) return drive.media->removable_media;
  const uint8_t type = GetUsbInquiryType(handle);
  return type == kScsiTypeCdRom || type == kScsiTypeOpticalMemory;
}

BlockIoProtocol* FindBbsBlockIo(const BbsEntry& entry, DriveBus bus) {
  for (const Handle handle : HandlesWith<BlockIoProtocol>().ValueOr({})) {
    const std::optional<DevicePath> path = DevicePathOf(handle);
    auto* drive = ProtocolOn<BlockIoProtocol>(handle);
    if (path && drive && LeadsToDrive(*path, entry, bus) && IsOpticalDrive(handle, *drive, bus)) {
      return drive;
    }
  }
  return nullptr;
}

// The block of the boot catalog.
Result<Lba> ReadElToritoBootRecord(BlockIoProtocol& drive) {
  Result<PoolBytes> block = ReadBlock(drive, kBootRecordBlock);
  if (block.status() == Status::kMediaChanged) block = ReadBlock(drive, kBootRecordBlock);
  const auto record = LoadRecord<BootRecordDescriptor>(TRY(std::move(block)));
  if (SlotText(record.standard) != "CD001" ||
      SlotText(record.boot_system) != "EL TORITO SPECIFICATION") {
    return Status::kNotFound;
  }
  return Lba{record.catalog_block};
}

Result<BootCatalog> ReadBootCatalog(BlockIoProtocol& drive) {
  const Lba block = TRY(ReadElToritoBootRecord(drive));
  return LoadRecord<BootCatalog>(TRY(ReadBlock(drive, block)));
}

}  // namespace

bool IsElToritoBootable(const BbsEntry& entry, DriveBus bus) {
  BlockIoProtocol* drive = FindBbsBlockIo(entry, bus);
  if (!drive || !drive->media->removable_media) return false;
  const Result<BootCatalog> catalog = ReadBootCatalog(*drive);
  return catalog && catalog->header_id == BootCatalog::kHeaderId &&
         catalog->key == BootCatalog::kKey && catalog->boot_indicator == BootCatalog::kBootable;
}

}  // namespace qv
