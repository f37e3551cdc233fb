// The compatibility support module, which boots operating systems that need a PC BIOS.
#pragma once

#include "uefi/device_path.h"

namespace qv {

// Priorities below these four are places in the boot order, 0 being the first.
inline constexpr uint16_t kBbsDoNotBootFrom = 0xFFFC;
inline constexpr uint16_t kBbsLowestPriority = 0xFFFD;
inline constexpr uint16_t kBbsUnprioritized = 0xFFFE;
inline constexpr uint16_t kBbsIgnoreEntry = 0xFFFF;

// A real-mode address.
struct [[gnu::packed]] FarPointer {
  constexpr PhysicalAddress Address() const { return (PhysicalAddress{segment} << 4) + offset; }

  uint16_t offset;
  uint16_t segment;
};

// One device of the BIOS Boot Specification's table.
struct [[gnu::packed]] BbsEntry {
  uint16_t boot_priority;
  uint32_t bus;
  uint32_t device;
  uint32_t function;
  uint8_t base_class;
  uint8_t subclass;
  FarPointer manufacturer;
  BbsDeviceType device_type;
  uint16_t status_flags;
  FarPointer boot_handler;
  FarPointer description;
  uint32_t init_per_reserved;
  FarPointer additional_interrupt_handlers[4];
  uint8_t assigned_drive_number;
  FarPointer additional_disk_handlers[2];
  uint32_t ibv1;  // These two mean what the BIOS vendor wants them to.
  uint32_t ibv2;
};
static_assert(offsetof(BbsEntry, device_type) == 20 && offsetof(BbsEntry, description) == 28);
static_assert(offsetof(BbsEntry, ibv1) == 61 && sizeof(BbsEntry) == 69);

// Describes an IDE controller; nothing here looks inside.
struct HddInfo;

struct LegacyBiosProtocol {
  static constexpr Guid kGuid = "DB9A1E3D-45CB-4ABB-853B-E5387FDB2E2D"_guid;
  UnusedSlot int86;
  UnusedSlot far_call86;
  // Succeeds when the device carries a legacy option ROM. `image` and `size` may be null.
  Status(EFIAPI* CheckPciRom)(LegacyBiosProtocol* self, Handle device, void** image, size_t* size,
                              size_t* flags);
  UnusedSlot install_pci_rom;
  Status(EFIAPI* LegacyBoot)(LegacyBiosProtocol* self, const DevicePathProtocol* bbs_path,
                             uint32_t load_options_size, const void* load_options);
  UnusedSlot update_keyboard_led_status;
  // Both tables stay the protocol's; priorities written into `bbs_table` govern LegacyBoot.
  Status(EFIAPI* GetBbsInfo)(LegacyBiosProtocol* self, uint16_t* hdd_count, HddInfo** hdd_info,
                             uint16_t* bbs_count, BbsEntry** bbs_table);
  UnusedSlot remaining_services[6];
};
static_assert(offsetof(LegacyBiosProtocol, GetBbsInfo) == 48);

// Write protection of the BIOS area below 1 MB.
struct LegacyRegion2Protocol {
  static constexpr Guid kGuid = "70101EAF-0085-440C-B356-8EE36FEF24F0"_guid;
  UnusedSlot decode;
  Status(EFIAPI* Lock)(LegacyRegion2Protocol* self, uint32_t start, uint32_t length,
                       uint32_t* granularity);
  UnusedSlot boot_lock;
  Status(EFIAPI* UnLock)(LegacyRegion2Protocol* self, uint32_t start, uint32_t length,
                         uint32_t* granularity);
  UnusedSlot get_info;
};

}  // namespace qv
