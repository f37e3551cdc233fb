#include "lib/uefi/dxe/hob.h"

#include "lib/uefi/dxe/services.h"

namespace qv {
namespace {

// The block at `start`. Empty at the end of the list, and where a block cannot hold its own header.
MutableBytes HobAt(void* start) {
  if (!start) return {};
  auto* bytes = static_cast<uint8_t*>(start);
  const auto header = LoadRecord<HobHeader>({bytes, sizeof(HobHeader)});
  if (header.type == HobType::kEndOfList || header.length < sizeof header) return {};
  return {bytes, header.length};
}

MutableBytes FirstHob() { return HobAt(FindConfigurationTable(kHobListGuid)); }

}  // namespace

std::optional<BootMode> GetBootMode() {
  const auto handoff = LoadRecord<HandoffHob>(FirstHob());
  if (handoff.header.type != HobType::kHandoff) return std::nullopt;
  return handoff.boot_mode;
}

std::optional<MutableBytes> FindGuidHob(const Guid& name) {
  for (MutableBytes hob = FirstHob(); !hob.empty(); hob = HobAt(hob.data() + hob.size())) {
    const std::optional<GuidHob> start = LoadWholeRecord<GuidHob>(hob);
    if (start && start->header.type == HobType::kGuidExtension && start->name == name) {
      return hob.subspan(sizeof(GuidHob));
    }
  }
  return std::nullopt;
}

}  // namespace qv
