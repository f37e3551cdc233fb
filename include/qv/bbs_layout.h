// How the platform's legacy BIOS lays out its BBS table: an entry's index tells what it is.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

struct BbsIndexRange {
  constexpr bool Contains(size_t index) const { return index >= first && index <= last; }

  uint16_t first;
  uint16_t last;
};

// Drives that are found by their SATA port or NVMe namespace.
inline constexpr BbsIndexRange kBbsDriveIndexes{0, 16};
// Built-in drives, whose index may differ from one boot to the next.
inline constexpr BbsIndexRange kBbsLowIndexes{1, 8};
inline constexpr BbsIndexRange kBbsUsbIndexes{17, 20};
inline constexpr BbsIndexRange kBbsUsbStorageIndexes{18, 20};
inline constexpr uint16_t kBbsUsbCdRomIndex = 18;
// Devices that boot through their option ROM, network cards above all.
inline constexpr BbsIndexRange kBbsOptionRomIndexes{21, 28};

// In `ibv1`: a SATA device, whose HBA port is the rest of the word. `ibv2` is then its
// port-multiplier port; of an NVMe device it is the namespace id.
inline constexpr uint32_t kBbsSataFlag = 0x10;

}  // namespace qv
