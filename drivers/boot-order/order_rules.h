// The rules that bring a stored order into line with the boot options that exist. They are pure:
// nothing here allocates or calls the firmware.
#pragma once

#include "drivers/boot-order/candidates.h"
#include "qv/boot_order.h"

namespace qv::boot_order {

// What exists at this boot, of the order's kind.
struct OrderFacts {
  OptionKind kind;
  std::span<const CategoryCandidate> categories;
  std::span<const OptionCandidate> options;
  std::span<const BootCategoryNode> kept_nodes;
  // The readable options that the record or a category names, though they are no option
  // candidates.
  std::span<const LoadOptionRecord> other_options;
  // The entries of BootOrder that cannot be read just now: an entry of theirs keeps its slot.
  std::span<const OptionNumber> unreadable;
  // Every entry of BootOrder, of either kind, switched on or off.
  std::span<const OptionNumber> listed;
};

// Moves the entries of a valid record to where its positions want them, and says whether the
// option numbers now stand in another order.
bool SortBootOrderRecord(BootOrderRecord& record);

// Says whether the record changed. One that is empty or not valid is rebuilt from the defaults,
// and keeps only `list_enabled`.
bool ReconcileBootOrderRecord(BootOrderRecord& record, const OrderFacts& facts);

}  // namespace qv::boot_order
