#include "board/legacy/bbs_table.h"

#include "board/pci.h"
#include "lib/boot-manager/description.h"
#include "lib/boot-manager/devices.h"
#include "lib/boot-manager/path_match.h"

namespace qv::board {
namespace {

constexpr PhysicalAddress kLastConventionalByte = 0x9FFFF;

// Each of the six SATA ports has its own index, and NVMe drives share the rest of the low ones.
constexpr uint16_t kSataPortCount = 6;
constexpr BbsIndexRange kNvmeIndexes{kBbsLowIndexes.first + kSataPortCount, kBbsLowIndexes.last};
constexpr BbsIndexRange kUsbCdRomIndexes{kBbsUsbCdRomIndex, kBbsUsbCdRomIndex};
constexpr BbsIndexRange kUsbDiskIndexes{kBbsUsbCdRomIndex + 1, kBbsUsbStorageIndexes.last};

FarPointer RealModeAddress(const void* pointer) {
  const auto address = reinterpret_cast<PhysicalAddress>(pointer);
  return {.offset = static_cast<uint16_t>(address % 16),
          .segment = static_cast<uint16_t>(address / 16)};
}

Status DescribeController(Handle handle, BbsEntry& entry) {
  auto* controller = ProtocolAlong<PciIoProtocol>(DevicePathOf(handle).value_or(DevicePath()));
  if (!controller) return Status::kNotFound;
  size_t segment = 0;
  PciLocation location{};
  TRY(controller->GetLocation(controller, &segment, &location.bus, &location.device,
                              &location.function));
  const PciConfigHeader header = ReadConfigHeader(*controller);
  entry.bus = location.bus;
  entry.device = location.device;
  entry.function = location.function;
  entry.base_class = header.base_class;
  entry.subclass = header.subclass;
  return Status::kSuccess;
}

}  // namespace

Status BbsTable::Start() {
  static_assert(sizeof *names_ <= kPageSize);
  PhysicalAddress page = kLastConventionalByte;
  TRY(BootServices().AllocatePages(AllocateType::kMaxAddress, MemoryType::kBootServicesData, 1,
                                   &page));
  names_ = reinterpret_cast<decltype(names_)>(page);
  return Status::kSuccess;
}

Status BbsTable::Scan() {
  BbsEntry unused{};
  unused.boot_priority = kBbsIgnoreEntry;
  entries_.fill(unused);

  for (const Handle handle : TRY(HandlesWith<BlockIoProtocol>())) {
    const BlockIoMedia& media = *ProtocolOn<BlockIoProtocol>(handle)->media;
    if (!media.logical_partition) Ignore(AddDrive(handle, media));
  }
  for (const Handle card : TRY(FindNetworkCards())) {
    Ignore(Add(card, kBbsOptionRomIndexes, BbsDeviceType::kEmbeddedNetwork, u"Network Boot Agent"));
  }
  return Status::kSuccess;
}

Status BbsTable::AddDrive(Handle handle, const BlockIoMedia& media) {
  using enum BbsDeviceType;
  const DevicePath path = DevicePathOf(handle).value_or(DevicePath());
  const PoolText name = TRY(DescribeDisk(handle));

  if (const std::optional<SataNode> sata = FindSataNode(path)) {
    if (sata->hba_port >= kSataPortCount) return Status::kUnsupported;
    const uint16_t index = kBbsLowIndexes.first + sata->hba_port;
    BbsEntry* entry =
        TRY(Add(handle, {index, index}, media.removable_media ? kCdRom : kHardDisk, name));
    entry->ibv1 = kBbsSataFlag | sata->hba_port;
    entry->ibv2 = sata->port_multiplier_port;
  } else if (const std::optional<NvmeNamespaceNode> nvme = FindNvmeNode(path)) {
    TRY(Add(handle, kNvmeIndexes, kHardDisk, name))->ibv2 = nvme->namespace_id;
  } else if (HasUsbNode(path)) {
    const bool optical = GetUsbInquiryType(handle) == kScsiTypeCdRom;
    TRY(Add(handle, optical ? kUsbCdRomIndexes : kUsbDiskIndexes, optical ? kCdRom : kHardDisk,
            name));
  }
  return Status::kSuccess;
}

Result<BbsEntry*> BbsTable::Add(Handle handle, BbsIndexRange places, BbsDeviceType type,
                                Text name) {
  size_t index = places.first;
  while (places.Contains(index) && entries_[index].boot_priority != kBbsIgnoreEntry) ++index;
  if (!places.Contains(index)) return Status::kOutOfResources;

  BbsEntry& entry = entries_[index];
  TRY(DescribeController(handle, entry));
  Name& slot = (*names_)[index] = {};
  std::transform(name.begin(), name.begin() + std::min(name.size(), slot.size() - 1), slot.begin(),
                 ToAscii);
  entry.description = RealModeAddress(slot.data());
  entry.device_type = type;
  entry.boot_priority = kBbsUnprioritized;
  return &entry;
}

}  // namespace qv::board
