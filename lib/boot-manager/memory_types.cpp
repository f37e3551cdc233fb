#include "lib/boot-manager/memory_types.h"

#include "lib/uefi/dxe/hob.h"
#include "lib/uefi/dxe/pcd.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/variables.h"
#include "qv/token_spaces.h"

namespace qv {
namespace {

constexpr CText kVariableName = u"MemoryTypeInformation";
constexpr uint32_t kSmallestReserve = 4;

// The table does not state its size, but has no more than one entry for each type.
std::optional<uint32_t> PagesInUse(const MemoryTypeInformation* usage, MemoryType type) {
  constexpr auto kTypeCount = static_cast<size_t>(MemoryTypeInformation::kEndOfArray);
  for (size_t i = 0; i < kTypeCount && usage[i].type != MemoryTypeInformation::kEndOfArray; ++i) {
    if (usage[i].type == type) return usage[i].page_count;
  }
  return std::nullopt;
}

// A reserve that must change gets a quarter to spare.
uint32_t NextReserve(uint32_t reserved, uint32_t used, bool may_shrink) {
  const bool changes = used + used / 2 < reserved ? may_shrink : used > reserved;
  const uint32_t next = changes ? used + used / 4 : reserved;
  return next == 0 ? 0 : std::max(next, kSmallestReserve);
}

// Tells whether anything changed.
bool AdjustReserves(MutableBytes reserves, const MemoryTypeInformation* usage, bool may_shrink) {
  bool changed = false;
  for (; reserves.size() >= sizeof(MemoryTypeInformation);
       reserves = reserves.subspan(sizeof(MemoryTypeInformation))) {
    auto reserve = LoadRecord<MemoryTypeInformation>(reserves);
    if (reserve.type == MemoryTypeInformation::kEndOfArray) break;
    const std::optional<uint32_t> used = PagesInUse(usage, reserve.type);
    if (!used) continue;
    const uint32_t next = NextReserve(reserve.page_count, *used, may_shrink);
    changed |= std::exchange(reserve.page_count, next) != next;
    CopyMemBounded(reserves, BytesOf(reserve));
  }
  return changed;
}

}  // namespace

void UpdateMemoryTypeInformation(const StatusReporter& reporter) {
  constexpr Guid kGuid = MemoryTypeInformation::kGuid;
  const std::optional<BootMode> mode = GetBootMode();
  if (mode == BootMode::kRecovery) return;
  const bool from_defaults = mode == BootMode::kDefaultSettings;
  const bool was_stored = !from_defaults && VariableExists(kVariableName, kGuid);

  const auto* usage = static_cast<const MemoryTypeInformation*>(FindConfigurationTable(kGuid));
  const std::optional<MutableBytes> reserves = FindGuidHob(kGuid);
  if (!usage || !reserves) return;

  if (!AdjustReserves(*reserves, usage, /*may_shrink=*/from_defaults) && was_stored) return;
  const Status status =
      reporter.SetVariableAndReport(kVariableName, kGuid, kPersistentPreBoot, *reserves);
  if (!status.IsError() && was_stored &&
      GetPcd<bool>(kBootPcdTokenSpaceGuid, kResetOnMemoryTypeChangeToken)) {
    ResetSystem(ResetType::kCold);
  }
}

}  // namespace qv
