// Everything in which the platform builds differ. They share all source; an image gets its
// constants when it is linked.
#pragma once

#include "uefi/base.h"

namespace qv {

// Token numbers of the dynamic PCDs that have no token space. A platform's build numbers them.
struct PlatformTokens {
  // BOOLEAN. Allows the factory dialog mode; FactoryConfigFlags must ask for it as well.
  size_t factory_dialog;
  // BOOLEAN. MemoryTypeInformation is refreshed before an option is booted.
  size_t update_memory_types;
  // BOOLEAN. The USB host controllers have been connected on the fast path.
  size_t usb_connected;
  // UINT32. A bit for the SATA port of the first hard-drive option, set on the fast path.
  size_t sata_port_mask;
  // BOOLEAN. A fingerprint capture is under way.
  size_t fingerprint_capture;
  // BOOLEAN. Recovery needs no cold reset for a disk whose storage locking is enabled.
  size_t skip_recovery_reset;
  // UCS-2 text with its terminator.
  size_t manufacturer_name;
  // UINT16 each, from the BIOS-ID record.
  size_t version_major;
  size_t release_major;
  // UINT32. Version, major and minor release in one number, a byte apart.
  size_t combined_version;
  // UCS-2 text of four digits with its terminator.
  size_t build_number;
  // UINT16. Zero when the baseboard has no product id.
  size_t baseboard_product_id;
};

struct Platform {
  // 1, 2 or 3. The setup forms are made for each platform.
  int number;
  PlatformTokens tokens;
  // "Wake On LAN" has the question id that its handler is registered under.
  bool has_wake_on_lan_handler;
};

inline constexpr Platform kFirstPlatform{
    .number = 1,
    .tokens = {.factory_dialog = 0x1EE,
               .update_memory_types = 0x1EF,
               .usb_connected = 0x1ED,
               .sata_port_mask = 0x2E3,
               .fingerprint_capture = 0x2E2,
               .skip_recovery_reset = 0x2E6,
               .manufacturer_name = 0x1DF,
               .version_major = 0x1F2,
               .release_major = 0x1F3,
               .combined_version = 0x2E4,
               .build_number = 0x1DE,
               .baseboard_product_id = 0x198},
    .has_wake_on_lan_handler = true,
};

inline constexpr Platform kSecondPlatform{
    .number = 2,
    .tokens = {.factory_dialog = 0x166,
               .update_memory_types = 0x167,
               .usb_connected = 0x165,
               .sata_port_mask = 0x240,
               .fingerprint_capture = 0x23F,
               .skip_recovery_reset = 0x243,
               .manufacturer_name = 0x157,
               .version_major = 0x16A,
               .release_major = 0x16B,
               .combined_version = 0x241,
               .build_number = 0x156,
               .baseboard_product_id = 0x109},
    .has_wake_on_lan_handler = true,
};

// Runs the second platform's drivers with setup pages of its own.
inline constexpr Platform kThirdPlatform{
    .number = 3,
    .tokens = kSecondPlatform.tokens,
    .has_wake_on_lan_handler = false,
};

// The platform that this image was linked for.
const Platform& ThisPlatform();

}  // namespace qv
