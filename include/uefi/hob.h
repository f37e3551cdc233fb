// The hand-off blocks that the pre-memory phase leaves for the drivers.
#pragma once

#include "uefi/system_table.h"

namespace qv {

// The configuration table that points at the first block.
inline constexpr Guid kHobListGuid = "7739F24C-93D7-11D4-9A3A-0090273FC14D"_guid;

enum class HobType : uint16_t { kHandoff = 1, kGuidExtension = 4, kEndOfList = 0xFFFF };

struct HobHeader {
  HobType type;
  uint16_t length;  // Of the whole block, a multiple of 8.
  uint32_t reserved;
};

enum class BootMode : uint32_t {
  kFullConfiguration = 0,
  kDefaultSettings = 4,
  kRecovery = 0x20,
};

// Always the first block.
struct HandoffHob {
  HobHeader header;
  uint32_t version;
  BootMode boot_mode;
  PhysicalAddress memory_top;
  PhysicalAddress memory_bottom;
  PhysicalAddress free_memory_top;
  PhysicalAddress free_memory_bottom;
  PhysicalAddress end_of_hob_list;
};
static_assert(sizeof(HandoffHob) == 56);

// Followed by the payload that `name` defines.
struct GuidHob {
  HobHeader header;
  Guid name;
};
static_assert(sizeof(GuidHob) == 24);

// How many pages to set aside for a memory type. A block, a configuration table and a variable,
// all under kGuid, each hold an array of these that ends with the type kEndOfArray.
struct MemoryTypeInformation {
  static constexpr Guid kGuid = "4C19049F-4137-4DD3-9C10-8B97A83FFDFA"_guid;
  static constexpr MemoryType kEndOfArray{15};
  MemoryType type;
  uint32_t page_count;
};

}  // namespace qv
