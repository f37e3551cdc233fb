#include "drivers/boot-order/node_match.h"

#include "drivers/boot-order/category_node.h"
#include "lib/boot-manager/short_form.h"
#include "lib/uefi/availability.h"

namespace qv::boot_order {
namespace {

// The entries that are matched by their port, and those matched by their PCI location.
constexpr BbsIndexRange kPortIndexes{1, 7};
constexpr BbsIndexRange kPciIndexes{kBbsUsbStorageIndexes.first, kBbsOptionRomIndexes.last};

constexpr bool Covers(uint8_t category_mask, uint8_t category) {
  return (category_mask & category) == category;
}

uint8_t CategoryOf(const DevicePresence& device) {
  if (!device.block_io) return kAnyCategory;
  return device.block_io->media->removable_media ? kRemovableCategory : kFixedCategory;
}

// Nothing for an entry that is not in use.
std::optional<uint8_t> CategoryOf(const BbsEntry& entry) {
  if (entry.device_type == BbsDeviceType{}) return std::nullopt;
  switch (entry.device_type) {
    case BbsDeviceType::kUnknown:
      return std::nullopt;
    case BbsDeviceType::kHardDisk:
      return kFixedCategory;
    case BbsDeviceType::kCdRom:
    case BbsDeviceType::kEmbeddedNetwork:
      return kRemovableCategory;
    default:
      return kAnyCategory;
  }
}

Result<bool> UefiOptionMatchesNode(const LoadOptionRecord& option, const BootCategoryNode& node,
                                   MatchNetwork match_network) {
  const std::optional<OwnedDevicePath> expanded = TRY(ExpandTakenOverPath(option));
  const DevicePath path = expanded ? *expanded : option.file_path;
  if (!DevicePathMatchesByPci(PathOf(node), path, match_network)) return false;

  const DevicePresence device = TRY(CheckOptionDevicePresent(expanded ? PathOf(node) : path));
  if (!device.present) return false;
  const uint8_t category = CategoryOf(device);
  if (IsAdoptedOption(option) && !Covers(option.flags.category, category)) return false;
  return Covers(node.category_mask, category);
}

bool IsPortOfEntry(DevicePath node_path, const BbsEntry& entry) {
  const std::optional<SataNode> sata = FindSataNode(node_path);
  if (sata && SataPortOf(entry) == uint32_t{sata->hba_port}) return true;
  return (IsNvmeEntry(entry) && FindNvmeNode(node_path)) || node_path.Has<AtapiNode>();
}

bool BbsEntryMatchesNode(const BbsEntry& entry, uint16_t index, const BootCategoryNode& node) {
  const std::optional<uint8_t> category = CategoryOf(entry);
  if (!category || !Covers(node.category_mask, *category)) return false;
  if (kPortIndexes.Contains(index)) return IsPortOfEntry(PathOf(node), entry);
  return kPciIndexes.Contains(index);
}

Result<bool> LegacyOptionMatchesNode(const LoadOptionRecord& option, const BootCategoryNode& node,
                                     BbsTable bbs_table, MatchNetwork match_network) {
  if (!DevicePathMatchesByPci(PathOf(node), option.file_path, match_network)) return false;
  const std::optional<uint16_t> index = BbsIndexOf(option);
  if (!index || *index >= bbs_table.size()) return false;
  const BbsEntry& entry = bbs_table[*index];
  if (!BbsEntryMatchesNode(entry, *index, node)) return false;
  if (!kPciIndexes.Contains(*index)) return true;

  const std::optional<DevicePath> controller =
      TRY(IfAvailable(FindPciDevicePath(PciLocationOf(entry))));
  return controller && DevicePathMatchesByPci(*controller, option.file_path, match_network);
}

}  // namespace

Result<bool> OptionMatchesNode(const LoadOptionRecord& option, const BootCategoryNode& node,
                               BbsTable bbs_table, MatchNetwork match_network) {
  return option.IsLegacy() ? LegacyOptionMatchesNode(option, node, bbs_table, match_network)
                           : UefiOptionMatchesNode(option, node, match_network);
}

Result<std::optional<OwnedDevicePath>> ExpandTakenOverPath(const LoadOptionRecord& option) {
  if (!option.flags.device_taken_over) return std::optional<OwnedDevicePath>();
  return IfAvailable(ExpandHardDriveShortPath(option.file_path));
}

}  // namespace qv::boot_order
