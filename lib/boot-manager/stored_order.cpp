#include "lib/boot-manager/stored_order.h"

#include "lib/boot-manager/option_variables.h"
#include "lib/uefi/variables.h"

namespace qv {
namespace {

// BootOrder holds the stored UEFI order, the stored legacy order, the legacy options that are in
// neither, then the UEFI options that are in neither.
using SortKey = uint16_t;
constexpr SortKey kFirstLegacyKey = BootOrderRecord::kCapacity;
constexpr SortKey kUnlistedLegacyKey = 99;
constexpr SortKey kUnlistedUefiKey = 100;
// An entry that cannot be read, and that neither stored order holds: nothing tells where it goes.
constexpr SortKey kStaysAtItsIndex = UINT16_MAX;

// Null for one that cannot be read just now.
struct StoredOrders {
  const BootOrderRecord* uefi;
  const BootOrderRecord* legacy;
};

SortKey KeyOfSlot(const BootOrderRecord* record, OptionNumber number, SortKey first,
                  SortKey absent) {
  const std::optional<size_t> slot = record ? FindSlot(*record, number) : std::nullopt;
  return slot ? static_cast<SortKey>(first + *slot) : absent;
}

// `option` is null for one that cannot be read, which goes where its number stands in a stored
// order. While the UEFI order is unknown, its options keep their order ahead of the legacy ones.
SortKey GetStoredOrderKey(const LoadOptionRecord* option, OptionNumber number,
                          StoredOrders orders) {
  if (!option) {
    const SortKey key = KeyOfSlot(orders.uefi, number, 0, kStaysAtItsIndex);
    return key != kStaysAtItsIndex ? key : KeyOfSlot(orders.legacy, number, kFirstLegacyKey, key);
  }
  if (!option->IsLegacy()) {
    return orders.uefi ? KeyOfSlot(orders.uefi, number, 0, kUnlistedUefiKey) : 0;
  }
  return option->optional_data.empty()
             ? kUnlistedLegacyKey
             : KeyOfSlot(orders.legacy, number, kFirstLegacyKey, kUnlistedLegacyKey);
}

// A stable insertion sort, which passes over the entries that stay at their index.
void SortByKeys(std::span<OptionNumber> order, std::span<SortKey> keys) {
  for (size_t i = 1; i < order.size(); ++i) {
    if (keys[i] == kStaysAtItsIndex) continue;
    for (size_t moving = i, k = i; k-- > 0;) {
      if (keys[k] == kStaysAtItsIndex) continue;
      if (keys[k] <= keys[moving]) break;
      std::swap(order[k], order[moving]);
      std::swap(keys[k], keys[moving]);
      moving = k;
    }
  }
}

}  // namespace

Result<BootOrderRecord> ReadStoredOrderOrEmpty(OptionKind kind) {
  const auto record = TRY(IfPresent(GetVariableAlloc(StoredOrderVariable(kind))));
  return record ? *record : BootOrderRecord{};
}

size_t EntryCount(const BootOrderRecord& record) {
  return std::min(size_t{record.count}, BootOrderRecord::kCapacity);
}

bool IsValidOrder(const BootOrderRecord& record) {
  if (record.count > BootOrderRecord::kCapacity) return false;
  std::array<bool, BootOrderRecord::kCapacity> placed{};
  for (size_t k = 0; k < record.count; ++k) {
    const size_t position = record.position[k];
    if (position == 0 || position > record.count) return false;
    if (std::exchange(placed[position - 1], true)) return false;
  }
  return true;
}

std::optional<size_t> FindSlot(const BootOrderRecord& record, OptionNumber number) {
  for (size_t slot = 0; slot < EntryCount(record); ++slot) {
    if (record.option[slot] == number) return slot;
  }
  return std::nullopt;
}

void RemoveSlot(BootOrderRecord& record, size_t slot) {
  const size_t count = record.count;
  for (size_t i = slot; i + 1 < count; ++i) {
    record.option[i] = record.option[i + 1];
    record.enabled[i] = record.enabled[i + 1];
  }

  const size_t removed = slot + 1;
  size_t kept = 0;
  for (size_t k = 0; k < count; ++k) {
    const uint8_t position = record.position[k];
    if (position != removed) record.position[kept++] = position > removed ? position - 1 : position;
  }
  // The slot that falls empty keeps nothing of the entry that left it.
  record.position[kept] = 0;
  record.option[kept] = 0;
  record.enabled[kept] = 0;
  record.count = kept;
}

void RemoveFromStoredOrder(OptionKind kind, std::span<const OptionNumber> numbers) {
  Result<BootOrderRecord> record = ReadVariable(StoredOrderVariable(kind));
  if (!record || !IsValidOrder(*record)) return;
  bool removed = false;
  for (const OptionNumber number : numbers) {
    if (const std::optional<size_t> slot = FindSlot(*record, number)) {
      RemoveSlot(*record, *slot);
      removed = true;
    }
  }
  if (removed) Ignore(WriteVariable(StoredOrderVariable(kind), *record));
}

Result<bool> SortBootOrderByRecords(OptionKind kind, const BootOrderRecord& record,
                                    const BootOrderRecord* other) {
  const LoadOptions options = TRY(ReadAllLoadOptions());
  // Read after the entries that are gone have left it.
  OptionOrder order = TRY(ReadOrderVariable(OptionType::kBoot));
  const bool is_uefi = kind == OptionKind::kUefi;
  std::optional<BootOrderRecord> stored;
  if (!other) {
    stored =
        TRY(IfAvailable(ReadStoredOrderOrEmpty(is_uefi ? OptionKind::kLegacy : OptionKind::kUefi)));
    if (stored) other = &*stored;
  }
  const StoredOrders orders{.uefi = is_uefi ? &record : other, .legacy = is_uefi ? other : &record};

  // The options that can be read come in the order of BootOrder, without those that cannot.
  PoolVector<SortKey> keys = TRY(PoolVector<SortKey>::Allocate(order.size()));
  const LoadOptionRecord* next = options.begin();
  for (size_t i = 0; i < order.size(); ++i) {
    const bool is_read = next != options.end() && next->number == order[i];
    keys[i] = GetStoredOrderKey(is_read ? next++ : nullptr, order[i], orders);
  }
  SortByKeys(order, keys);
  const Status written = WriteOrderVariable(OptionType::kBoot, order);
  return !written.IsError() || (order.empty() && written == Status::kNotFound);
}

}  // namespace qv
