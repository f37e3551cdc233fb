#include "drivers/platform-tables/tabrivet/region_patches.h"

namespace qv::tabrivet {
namespace {

// The AML of `OperationRegion (name, space, offset, length)` with two 32-bit constants.
struct [[gnu::packed]] OperationRegion {
  static constexpr std::array<uint8_t, 2> kOpcode = {0x5B, 0x80};
  static constexpr uint8_t kSystemMemory = 0;
  static constexpr uint8_t kDWordPrefix = 0x0C;

  // With constants of another width the fields below would be bytes of the next statement.
  bool IsPatchable() const {
    return opcode == kOpcode && space == kSystemMemory && offset_prefix == kDWordPrefix &&
           length_prefix == kDWordPrefix;
  }

  std::array<uint8_t, 2> opcode;
  uint32_t name;
  uint8_t space;
  uint8_t offset_prefix;
  uint32_t offset;
  uint8_t length_prefix;
  uint32_t length;
};
static_assert(sizeof(OperationRegion) == 17);

bool HoldsAml(const PublishedTable& table) {
  return table.signature == kDsdtSignature || table.signature == kSsdtSignature;
}

}  // namespace

Status RegionPatches::Register(RegionPatch patch) {
  if (Find(patch.name)) return Status::kAlreadyStarted;
  return pending_.Append(patch);
}

Status RegionPatches::Unregister(RegionPatch patch) {
  if (pending_.empty()) return Status::kNotReady;
  const RegionPatch* registered = Find(patch.name);
  if (!registered || *registered != patch) return Status::kNotFound;
  Remove(registered);
  return Status::kSuccess;
}

void RegionPatches::ApplyTo(const PublishedTables& tables) {
  // Reinstalling a table renumbers the others, so that waits until the walk is over. A table that
  // cannot be reinstalled still keeps its patched bytes.
  PoolVector<PublishedTable> changed;
  for (size_t index = 0; !pending_.empty(); ++index) {
    const std::optional<PublishedTable> table = tables.At(index);
    if (!table) break;
    if (HoldsAml(*table) && PatchTable(table->bytes)) Ignore(changed.Append(*table));
  }
  for (const PublishedTable& table : changed) Ignore(tables.Reinstall(table));
}

bool RegionPatches::PatchTable(MutableBytes table) {
  const size_t pending_before = pending_.size();
  for (MutableBytes rest = table; rest.size() >= sizeof(OperationRegion) && !pending_.empty();
       rest = rest.subspan(1)) {
    if (rest.front() != OperationRegion::kOpcode.front()) continue;
    auto region = LoadRecord<OperationRegion>(rest);
    const RegionPatch* patch = region.IsPatchable() ? Find(region.name) : nullptr;
    if (!patch) continue;
    region.offset = patch->address;
    region.length = patch->length;
    CopyMemBounded(rest, BytesOf(region));
    Remove(patch);
  }
  return pending_.size() != pending_before;
}

RegionPatch* RegionPatches::Find(uint32_t name) {
  for (RegionPatch& patch : pending_) {
    if (patch.name == name) return &patch;
  }
  return nullptr;
}

}  // namespace qv::tabrivet
