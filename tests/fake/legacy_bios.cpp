/*
 * Offers the legacy BIOS protocol over a BBS table that lives in this object. SetEntry and
 * SetDrive fill entries and gather their texts in strings_, and Install copies those texts to the
 * low memory that the entries' far pointers name. GetBbsInfo then hands out the table itself, and
 * LegacyBoot only records the request.
 */
#include "tests/fake/legacy_bios.h"

#include "qv/bbs_layout.h"
#include "tests/fake/hardware.h"
#include "tests/fake/protocols.h"
#include "uefi/pci.h"

namespace qv::fake {
namespace {

// Segment 0xE000 is the real-mode address 0xE0000, inside the first megabyte that Hardware
// provides.
constexpr FarPointer kStrings{.offset = 0, .segment = 0xE000};

}  // namespace

BbsEntry& LegacyBios::SetEntry(uint16_t index, BbsDeviceType type, PciSlot slot,
                               std::string_view description, std::string_view manufacturer) {
  // Replaces the whole entry, so nothing of an earlier device remains. An index past the table
  // throws.
  return table.at(index) = {.boot_priority = kBbsUnprioritized,
                            .device = slot.device,
                            .function = slot.function,
                            .manufacturer = AddString(manufacturer),
                            .device_type = type,
                            .description = AddString(description)};
}

BbsEntry& LegacyBios::SetDrive(uint16_t index, const Drive& drive) {
  const bool is_cd_rom = drive.peripheral_type == kScsiTypeCdRom;
  BbsEntry& entry = SetEntry(index, is_cd_rom ? BbsDeviceType::kCdRom : BbsDeviceType::kHardDisk,
                             drive.controller, drive.model);
  // The path decides the remaining fields: a SATA port goes into ibv1 under a flag, and an NVMe
  // namespace into ibv2 beside its PCI class. Other drives stay as SetEntry left them.
  if (const auto sata = View(drive.path).Find<SataNode>()) {
    entry.ibv1 = kBbsSataFlag | sata->hba_port;
    entry.ibv2 = sata->port_multiplier_port;
  } else if (const auto nvme = View(drive.path).Find<NvmeNamespaceNode>()) {
    entry.base_class = kPciClassMassStorage;
    entry.subclass = kPciSubclassNvme;
    entry.ibv2 = nvme->namespace_id;
  }
  return entry;
}

// The entry's texts stay in strings_, since other pointers count their offsets from its start.
void LegacyBios::Erase(uint16_t index) { table.at(index) = {.boot_priority = kBbsIgnoreEntry}; }

void LegacyBios::Clear() {
  for (size_t index = 0; index < table.size(); ++index) Erase(index);
  // Possible only because no entry points to a string any more.
  strings_.clear();
}

void LegacyBios::Install() {
  boots.clear();
  // Hardware forgets its memory at power-on, so the strings have to be copied again after it.
  std::ranges::copy(strings_, Hardware::Get().At(kStrings.Address(), strings_.size()).begin());
  protocol_ = {.CheckPciRom = kMember<&LegacyBios::CheckPciRom>,
               .LegacyBoot = kMember<&LegacyBios::LegacyBoot>,
               .GetBbsInfo = kMember<&LegacyBios::GetBbsInfo>};
  // Takes the earlier installation away first, as Install may run more than once.
  Protocols::Get().Remove<LegacyBiosProtocol>();
  Protocols::Get().Install(&protocol_);
}

FarPointer LegacyBios::AddString(std::string_view text) {
  if (text.empty()) return {};
  // Taken before the text is appended, so it names the text's first byte. After "ABC" at offset 0
  // the next text starts at 4. All texts together have to fit a 16-bit offset.
  const FarPointer pointer{static_cast<uint16_t>(strings_.size()), kStrings.segment};
  strings_.append(text).push_back('\0');
  return pointer;
}

Status LegacyBios::CheckPciRom(Handle device, void**, size_t*, size_t*) {
  return option_roms.contains(device) ? Status::kSuccess : Status::kUnsupported;
}

Status LegacyBios::LegacyBoot(const DevicePathProtocol* path, uint32_t size,
                              const void* load_options) {
  boots.push_back({DevicePathBytes(path), BlobAt(load_options, size)});
  return Status::kDeviceError;
}

Status LegacyBios::GetBbsInfo(uint16_t* hdd_count, HddInfo** hdd_info, uint16_t* count,
                              BbsEntry** entries) {
  // On failure none of the outputs are written.
  if (table_status.IsError()) return table_status;
  *hdd_count = 0;
  *hdd_info = reinterpret_cast<HddInfo*>(this);  // Not null; nobody looks inside.
  *count = table.size();
  *entries = table.data();
  return Status::kSuccess;
}

}  // namespace qv::fake
