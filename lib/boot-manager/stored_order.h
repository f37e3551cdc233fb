// QV_UefiBootOrder and QV_LegacyBootOrder, and the BootOrder that is derived from them.
#pragma once

#include "lib/boot-manager/load_option.h"
#include "qv/boot_order.h"

namespace qv {

constexpr const Variable<BootOrderRecord>& StoredOrderVariable(OptionKind kind) {
  return kind == OptionKind::kUefi ? kUefiBootOrderVariable : kLegacyBootOrderVariable;
}

// Cut when it is too long, and empty and switched off when it is missing. It may not be valid. A
// record that cannot be read just now is an error: it may well be there, and must not be rebuilt.
Result<BootOrderRecord> ReadStoredOrderOrEmpty(OptionKind kind);

// The record's count, capped by its capacity.
size_t EntryCount(const BootOrderRecord& record);

// The entries fit, and their positions are a permutation of 1 to their count.
bool IsValidOrder(const BootOrderRecord& record);

// The first slot that holds the number.
std::optional<size_t> FindSlot(const BootOrderRecord& record, OptionNumber number);

// Takes an entry out of a valid record. The others keep the order that the positions give them.
void RemoveSlot(BootOrderRecord& record, size_t slot);

// Takes the numbers out of the stored variable, in one write. One that is missing, too long or not
// valid is left for the next rebuild.
void RemoveFromStoredOrder(OptionKind kind, std::span<const OptionNumber> numbers);
inline void RemoveFromStoredOrder(OptionKind kind, OptionNumber number) {
  RemoveFromStoredOrder(kind, {&number, 1});
}

// Rewrites BootOrder: the stored UEFI order, the stored legacy order, then the legacy and the UEFI
// options that are in neither. `record` stands in for the stored order of its kind, so that
// BootOrder can be written before that order is, and `other`, unless null, for that of the other
// kind, which may have failed to be written. An entry that cannot be read keeps its number, in the
// place that a stored order gives it, or else at its index. When the other kind's stored order
// cannot be read, its entries keep their order among themselves. Answers whether BootOrder was
// written; with no option, a BootOrder that is gone already counts as written. A write that fails
// is false whatever the store answers, since a full store answers kOutOfResources too. An error is
// the rewrite's own, such as a lack of memory, and leaves BootOrder as it is.
Result<bool> SortBootOrderByRecords(OptionKind kind, const BootOrderRecord& record,
                                    const BootOrderRecord* other = nullptr);

}  // namespace qv
