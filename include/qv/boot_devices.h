// What the platform says about its boot devices.
#pragma once

#include "uefi/base.h"
#include "uefi/hii.h"
#include "uefi/system_table.h"

namespace qv {

// Bits of BootCategoryNode::category_mask, and the values of a boot option's category.
inline constexpr uint8_t kRemovableCategory = 1;  // Also CD-ROM and network.
inline constexpr uint8_t kFixedCategory = 2;
inline constexpr uint8_t kAnyCategory = kRemovableCategory | kFixedCategory;

// One kind of boot device, such as "the first SATA disk" or "a USB drive".
struct BootCategoryNode {
  ListEntry link;
  // The low 16 bits tie a boot option to this node.
  uint64_t key;
  // Only in the boot-order engine's copies: the Boot#### that stands for the node.
  uint16_t option_number;
  const DevicePathProtocol* device_path;
  HiiHandle description_handle;
  StringId description_id;
  // The default order is by this, ascending.
  uint64_t sort_key;
  uint8_t category_mask;
  Boolean node_enabled;
  // The node has an option of its own, which keeps its place while the device is absent.
  Boolean own_option;
  // The name in the text form of the order, or null.
  const char16_t* marshal_name;
  // Nodes of one name get their ordinals in this order, 1 to 255.
  uint16_t marshal_index;
};
static_assert(sizeof(BootCategoryNode) == 88 && offsetof(BootCategoryNode, device_path) == 32 &&
              offsetof(BootCategoryNode, sort_key) == 56 &&
              offsetof(BootCategoryNode, marshal_name) == 72);

// Descriptions of options that are left alone, whatever becomes of their device.
struct DescriptionExclusionList {
  const char16_t* const* descriptions;
  size_t count;
};

struct PlatformBootListProtocol {
  static constexpr Guid kGuid = "1B1872A5-8765-4AFA-ADCB-8C9E648A2A12"_guid;
  UnusedSlot unused_0[39];
  // Called with 0 just before a locked-out machine halts.
  void(EFIAPI* OnSystemLocked)(size_t reserved);
  // Called once the question handlers of both boot-order lists are registered.
  void(EFIAPI* OnListHandlersRegistered)(PlatformBootListProtocol* self);
  UnusedSlot unused_41[2];
  // The heads of circular lists of BootCategoryNode. These three may be null.
  ListEntry* legacy_nodes;
  ListEntry* uefi_nodes;
  const DescriptionExclusionList* excluded_descriptions;
};
static_assert(offsetof(PlatformBootListProtocol, OnSystemLocked) == 39 * sizeof(UnusedSlot) &&
              offsetof(PlatformBootListProtocol, legacy_nodes) == 0x158 &&
              offsetof(PlatformBootListProtocol, excluded_descriptions) == 0x168);

struct BootOptionFilterProtocol {
  static constexpr Guid kGuid = "D37AA5CA-8040-46CC-83AD-57988959CA6E"_guid;
  // A device gets no option only when this succeeds and leaves `include` false.
  Status(EFIAPI* Filter)(const DevicePathProtocol* path, Boolean* include);
};

// On a device's handle. The interface pointer is itself the terminated description.
struct PlatformBootDescriptionProtocol {
  static constexpr Guid kGuid = "D5937F45-40A6-4A0E-88E3-F6F2432283E6"_guid;
  char16_t first_character;
};

// Marker on a volume that is not searched for a default boot file, unless it is on USB.
struct BootScanExcludeProtocol {
  static constexpr Guid kGuid = "E03FCEC9-F871-4CAE-BBC3-346EE32079F0"_guid;
};

// Marker: the platform supports legacy boot.
struct LegacySupportProtocol {
  static constexpr Guid kGuid = "D3E10A35-533B-43D6-8D73-8519A650AF0C"_guid;
};

struct NetworkBootPrepareProtocol {
  static constexpr Guid kGuid = "D712FB9D-82CC-446A-82A7-0D88784F5D42"_guid;
  // Readies the network stack, before a network boot or a network recovery.
  Status(EFIAPI* Prepare)();
};

}  // namespace qv
