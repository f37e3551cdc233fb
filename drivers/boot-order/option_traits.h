// The engine's words for boot options and category nodes.
#pragma once

#include "lib/boot-manager/option_variables.h"
#include "qv/boot_devices.h"

namespace qv::boot_order {

inline DevicePath PathOf(const BootCategoryNode& node) {
  return DevicePath::FromFirmware(node.device_path);
}

// As much of the node's key as an option's flags can hold.
inline uint16_t PlatformKeyOf(const BootCategoryNode& node) {
  return static_cast<uint16_t>(node.key);
}

// It holds a node's place in the order while the node's device is absent.
inline bool IsNodeOption(const LoadOptionRecord& option) {
  return option.flags.platform_option && option.flags.platform_created;
}

// It was made for a real device, and has since been given to a node.
inline bool IsAdoptedOption(const LoadOptionRecord& option) {
  return option.flags.platform_option && !option.flags.platform_created;
}

inline bool BelongsToNode(const LoadOptionRecord& option, const BootCategoryNode& node) {
  return option.flags.platform_option && option.flags.platform_key == PlatformKeyOf(node);
}

inline bool IsNetworkOption(const LoadOptionRecord& option) {
  return option.IsLegacy() ? IsLegacyNetworkOption(option) : IsNetworkBootOption(option);
}

// Nothing for an option that is missing or malformed. Only a lack of memory is an error.
inline Result<std::optional<LoadOptionRecord>> ReadOptionIfAny(OptionNumber number) {
  return IfAvailable(ReadBootOptionByNumber(number));
}

}  // namespace qv::boot_order
