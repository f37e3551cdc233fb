// The region "QVSA", which tells ACPI code which serial and parallel ports are enabled in setup.
#pragma once

#include "drivers/platform-tables/tabrivet/region_patches.h"

namespace qv::tabrivet {

// Owns the region's page of ACPI NVS memory.
class LegacyPortRegion {
 public:
  LegacyPortRegion() = default;
  LegacyPortRegion(const LegacyPortRegion&) = delete;
  LegacyPortRegion& operator=(const LegacyPortRegion&) = delete;
  ~LegacyPortRegion();

  // Allocates and fills the region, and returns the patch that leads the AML to it.
  Result<RegionPatch> Create();

 private:
  std::optional<PhysicalAddress> page_;
};

}  // namespace qv::tabrivet
