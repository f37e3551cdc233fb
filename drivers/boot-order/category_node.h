// What ties a boot option to one of the platform's category nodes.
#pragma once

#include "lib/boot-manager/load_option.h"
#include "qv/boot_devices.h"

namespace qv::boot_order {

inline DevicePath PathOf(const BootCategoryNode& node) {
  return DevicePath::FromFirmware(node.device_path);
}

// As much of the node's key as an option's flags can hold.
inline uint16_t PlatformKeyOf(const BootCategoryNode& node) {
  return static_cast<uint16_t>(node.key);
}

inline bool BelongsToNode(const LoadOptionRecord& option, const BootCategoryNode& node) {
  return option.flags.platform_option && option.flags.platform_key == PlatformKeyOf(node);
}

}  // namespace qv::boot_order
