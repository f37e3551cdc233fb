// The BBS table of the legacy BIOS, and the boot option that stands for one of its entries.
#pragma once

#include "lib/boot-manager/devices.h"
#include "lib/boot-manager/load_option.h"
#include "qv/bbs_layout.h"
#include "uefi/legacy_bios.h"

namespace qv {

using BbsTable = std::span<const BbsEntry>;

struct BbsInfo {
  std::span<BbsEntry> table;
  bool has_hdd_info;
};

// The table stays the legacy BIOS's. kNotFound without one.
Result<BbsInfo> GetBbsInfo();
inline Result<std::span<BbsEntry>> GetBbsTable() { return TRY(GetBbsInfo()).table; }

// Whether the entry's priority marks a device to boot from.
bool IsBootDevice(const BbsEntry& entry);

PciLocation PciLocationOf(const BbsEntry& entry);
// The HBA port of a SATA device.
std::optional<uint32_t> SataPortOf(const BbsEntry& entry);
bool IsNvmeEntry(const BbsEntry& entry);

inline constexpr size_t kLongestLegacyOptionName = 60;
using LegacyOptionName = FixedText<kLongestLegacyOptionName>;

// From the entry's strings, or else from its device type.
LegacyOptionName BuildLegacyOptionName(const BbsEntry& entry);

// An active option without a number. kInvalidParameter when the entry's device cannot be found.
Result<LoadOptionRecord> BuildLegacyOption(const BbsEntry& entry, uint16_t index);

}  // namespace qv
