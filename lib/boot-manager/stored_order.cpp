#include "lib/boot-manager/stored_order.h"

#include "lib/boot-manager/option_variables.h"
#include "lib/uefi/variables.h"

namespace qv {
namespace {

// Above the key of any option that is in a stored order.
constexpr size_t kUnlistedLegacyKey = 99;
constexpr size_t kUnlistedUefiKey = 100;

size_t GetStoredOrderKey(const LoadOptionRecord& option, const BootOrderRecord& uefi,
                         const BootOrderRecord& legacy) {
  if (!option.IsLegacy()) return FindSlot(uefi, *option.number).value_or(kUnlistedUefiKey);
  const std::optional<size_t> slot = FindSlot(legacy, *option.number);
  return slot && !option.optional_data.empty() ? EntryCount(uefi) + *slot : kUnlistedLegacyKey;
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
  record.position[kept] = 0;
  record.count = kept;
}

void RemoveFromStoredOrder(OptionKind kind, OptionNumber number) {
  Result<BootOrderRecord> record = ReadVariable(StoredOrderVariable(kind));
  if (!record || !IsValidOrder(*record)) return;
  const std::optional<size_t> slot = FindSlot(*record, number);
  if (!slot) return;
  RemoveSlot(*record, *slot);
  Ignore(WriteVariable(StoredOrderVariable(kind), *record));
}

Result<bool> SortBootOrderByRecords(OptionKind kind, const BootOrderRecord& record,
                                    const BootOrderRecord* other) {
  const LoadOptions options = TRY(ReadAllLoadOptions());
  const bool is_uefi = kind == OptionKind::kUefi;
  BootOrderRecord stored;
  if (!other) {
    stored = TRY(ReadStoredOrderOrEmpty(is_uefi ? OptionKind::kLegacy : OptionKind::kUefi));
    other = &stored;
  }
  const BootOrderRecord& uefi = is_uefi ? record : *other;
  const BootOrderRecord& legacy = is_uefi ? *other : record;

  // Each option goes in behind those of an equal key, so that they keep their order.
  PoolVector<size_t> keys;
  OptionOrder order;
  for (const LoadOptionRecord& option : options) {
    const size_t key = GetStoredOrderKey(option, uefi, legacy);
    const size_t place = std::upper_bound(keys.begin(), keys.end(), key) - keys.begin();
    TRY(keys.Insert(place, key));
    TRY(order.Insert(place, *option.number));
  }
  const Status written = WriteOrderVariable(OptionType::kBoot, order);
  return !written.IsError() || (order.empty() && written == Status::kNotFound);
}

}  // namespace qv
