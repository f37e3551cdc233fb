// The memory regions whose addresses are known only at boot, and their way into the AML.
#pragma once

#include "drivers/platform-tables/tabrivet/published_tables.h"
#include "lib/uefi/pool.h"

namespace qv::tabrivet {

struct RegionPatch {
  friend constexpr bool operator==(const RegionPatch&, const RegionPatch&) = default;

  uint32_t name;  // The AML name segment, its first character in the lowest byte.
  uint32_t address;
  uint32_t length;
};

// The patches that have not been applied yet. Their names are unique.
class RegionPatches {
 public:
  Status Register(RegionPatch patch);
  Status Unregister(RegionPatch patch);

  // Writes each patch into the first OperationRegion that can take it, in the DSDT or an SSDT.
  void ApplyTo(const PublishedTables& tables);

 private:
  // Whether anything in the table changed.
  bool PatchTable(MutableBytes table);
  RegionPatch* Find(uint32_t name);
  void Remove(const RegionPatch* patch) { pending_.Erase(patch - pending_.data()); }

  PoolVector<RegionPatch> pending_;
};

}  // namespace qv::tabrivet
