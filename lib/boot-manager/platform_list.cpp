#include "lib/boot-manager/platform_list.h"

#include "lib/uefi/protocols.h"

namespace qv {

PlatformNodes::PlatformNodes(OptionKind kind) {
  if (const auto* platform = Locate<PlatformBootListProtocol>()) {
    head_ = kind == OptionKind::kUefi ? platform->uefi_nodes : platform->legacy_nodes;
  }
}

bool HasOwnOptionNode(OptionKind kind, uint16_t key) {
  for (const BootCategoryNode& node : PlatformNodes(kind)) {
    if (node.own_option && node.key == key) return true;
  }
  return false;
}

bool IsDescriptionExcluded(const LoadOptionRecord& option) {
  const auto* platform = Locate<PlatformBootListProtocol>();
  if (option.IsLegacy() || !platform || !platform->excluded_descriptions) return false;
  const std::span excluded(platform->excluded_descriptions->descriptions,
                           platform->excluded_descriptions->count);
  return std::ranges::any_of(excluded,
                             [&](CText text) { return text == option.description.view(); });
}

}  // namespace qv
