#pragma once

namespace qv::boot_order {

// Inhibits the fast path unless the stored orders are settled and account for all of BootOrder.
// Whatever cannot be read counts as changed. Nothing is written.
void CheckBootConfigurationChanged();

}  // namespace qv::boot_order
