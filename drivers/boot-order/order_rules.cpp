#include "drivers/boot-order/order_rules.h"

#include "drivers/boot-order/category_node.h"
#include "lib/boot-manager/path_match.h"
#include "lib/boot-manager/stored_order.h"

namespace qv::boot_order {
namespace {

// An option number and its enabled byte always move together.
struct Entry {
  OptionNumber number;
  Boolean enabled;
};

Entry EntryAt(const BootOrderRecord& record, size_t slot) {
  return {record.option[slot], record.enabled[slot]};
}

void SetEntry(BootOrderRecord& record, size_t slot, Entry entry) {
  record.option[slot] = entry.number;
  record.enabled[slot] = entry.enabled;
}

void SwapEntries(BootOrderRecord& record, size_t a, size_t b) {
  const Entry first = EntryAt(record, a);
  SetEntry(record, a, EntryAt(record, b));
  SetEntry(record, b, first);
}

// False when the record is full or has the number already.
bool Append(BootOrderRecord& record, OptionNumber number) {
  if (record.count == BootOrderRecord::kCapacity || FindSlot(record, number)) return false;
  const size_t slot = record.count++;
  SetEntry(record, slot, {number, true});
  record.position[slot] = slot + 1;
  return true;
}

// Null for an option that cannot be read.
const LoadOptionRecord* FindOption(const OrderFacts& facts, OptionNumber number) {
  if (const OptionCandidate* candidate = FindCandidate(facts.options, number)) {
    return &candidate->option;
  }
  for (const LoadOptionRecord& option : facts.other_options) {
    if (option.number == number) return &option;
  }
  return nullptr;
}

// Says whether any was new and found room.
bool AppendCategories(BootOrderRecord& record, const OrderFacts& facts) {
  bool appended = false;
  for (const CategoryCandidate& category : facts.categories) {
    appended |= Append(record, category.number());
  }
  return appended;
}

bool IsOnCategoryDevice(const OptionCandidate& candidate, const OrderFacts& facts) {
  for (const CategoryCandidate& category : facts.categories) {
    const DevicePath device = PathOf(*category.source);
    if (DevicePathMatchesByPci(device, candidate.option.file_path, MatchNetwork::kYes) ||
        DevicePathMatchesByPci(device, candidate.disk_path, MatchNetwork::kYes)) {
      return true;
    }
  }
  return false;
}

// The platform's categories, then the other options. The legacy order tells the two apart by
// number alone, the UEFI order by device as well.
void BuildDefaultOrder(BootOrderRecord& record, const OrderFacts& facts) {
  record = {.list_enabled = record.list_enabled};
  AppendCategories(record, facts);
  for (const OptionCandidate& candidate : facts.options) {
    if (facts.kind == OptionKind::kUefi && IsOnCategoryDevice(candidate, facts)) continue;
    Append(record, candidate.number());
  }
}

// A legacy option's optional data is its BBS index, which may change while the device stays.
bool BootsTheSame(const LoadOptionRecord& a, const LoadOptionRecord& b) {
  return a.file_path.view() == b.file_path.view() &&
         (a.IsLegacy() || IsBufferEqual(a.optional_data, b.optional_data));
}

bool HasSameNode(OptionFlags a, OptionFlags b) {
  return a.platform_option == b.platform_option && a.platform_key == b.platform_key;
}

// An option that was only renumbered inherits its former entry. Says whether the record changed.
bool AddOption(BootOrderRecord& record, const LoadOptionRecord& option, const OrderFacts& facts) {
  const OptionNumber number = *option.number;
  if (FindSlot(record, number) || (option.IsLegacy() && option.flags.disabled_by_user)) {
    return false;
  }
  for (size_t slot = 0; slot < record.count; ++slot) {
    const LoadOptionRecord* stored = FindOption(facts, record.option[slot]);
    if (!stored || !BootsTheSame(*stored, option)) continue;
    // An entry whose own option is still listed belongs to that option, also when it is switched
    // off. A look-alike, such as a second entry that an OS makes for the same loader, is an option
    // of its own.
    if (Lists(facts.listed, *stored->number)) continue;
    if (option.flags.disabled_by_user || !HasSameNode(stored->flags, option.flags)) return false;
    record.option[slot] = number;
    return true;
  }
  return Append(record, number);
}

bool AddNewEntries(BootOrderRecord& record, const OrderFacts& facts) {
  bool changed = false;
  for (const OptionCandidate& candidate : facts.options) {
    changed |= AddOption(record, candidate.option, facts);
  }
  return changed;
}

bool IsUnreadable(OptionNumber number, const OrderFacts& facts) {
  return Lists(facts.unreadable, number);
}

bool HasVanished(OptionNumber number, const OrderFacts& facts) {
  return !FindCandidate(facts.options, number) && !IsUnreadable(number, facts) &&
         std::ranges::none_of(facts.kept_nodes, [&](const BootCategoryNode& node) {
           return node.option_number == number;
         });
}

// A repeated number goes too: following BootOrder would move the copies about at every boot. An
// empty record is rebuilt from the defaults at the next boot, as on a first one, so an entry that
// BootOrder still lists, such as one that the OS has switched off, stays when all would go.
bool DropVanishedEntries(BootOrderRecord& record, const OrderFacts& facts) {
  const size_t count_before = record.count;
  std::optional<Entry> still_listed;
  for (size_t slot = 0; slot < record.count;) {
    const OptionNumber number = record.option[slot];
    if (HasVanished(number, facts) || FindSlot(record, number) != slot) {
      if (!still_listed && Lists(facts.listed, number)) still_listed = EntryAt(record, slot);
      RemoveSlot(record, slot);
    } else {
      ++slot;
    }
  }
  if (record.count == 0 && still_listed) {
    record.count = 1;
    SetEntry(record, 0, *still_listed);
    record.position[0] = 1;
  }
  return record.count != count_before;
}

// Takes on the order of BootOrder, which the OS may have changed: the entries that are option
// candidates come in the order that BootOrder gives them, and the record's other entries after
// them in their own order, such as one that the OS has switched off. A candidate that the record
// does not hold takes no slot. An entry that cannot be read keeps its slot, where BootOrder has it.
bool FollowUefiOptionOrder(BootOrderRecord& record, const OrderFacts& facts) {
  std::array<bool, BootOrderRecord::kCapacity> is_placed{};
  std::array<Entry, BootOrderRecord::kCapacity> wanted{};
  size_t count = 0;
  const auto place = [&](size_t slot) {
    if (std::exchange(is_placed[slot], true)) return;
    wanted[count++] = EntryAt(record, slot);
  };
  for (const OptionCandidate& candidate : facts.options) {
    if (const std::optional<size_t> slot = FindSlot(record, candidate.number())) place(*slot);
  }
  for (size_t slot = 0; slot < record.count; ++slot) {
    if (!IsUnreadable(record.option[slot], facts)) place(slot);
  }
  bool changed = false;
  for (size_t slot = 0, next = 0; slot < record.count; ++slot) {
    if (IsUnreadable(record.option[slot], facts)) continue;
    changed |= record.option[slot] != wanted[next].number;
    SetEntry(record, slot, wanted[next++]);
  }
  return changed;
}

// A stable partition, unless the user has chosen the order.
bool MoveNetworkLast(BootOrderRecord& record, const OrderFacts& facts) {
  if (record.user_ordered) return false;
  const auto is_network = [&](size_t slot) {
    const LoadOptionRecord* option = FindOption(facts, record.option[slot]);
    return option && IsAnyNetworkOption(*option);
  };
  bool moved = false;
  for (size_t next = 1; next < record.count; ++next) {
    for (size_t slot = next; slot > 0 && is_network(slot - 1) && !is_network(slot); --slot) {
      SwapEntries(record, slot - 1, slot);
      moved = true;
    }
  }
  return moved;
}

bool UpdateOrder(BootOrderRecord& record, const OrderFacts& facts) {
  const bool sorted = SortBootOrderRecord(record);
  bool changed = AppendCategories(record, facts) || sorted;
  changed |= AddNewEntries(record, facts);
  changed |= DropVanishedEntries(record, facts);
  // What the user did in setup is newer than BootOrder.
  if (sorted) {
    record.user_ordered = true;
  } else if (facts.kind == OptionKind::kUefi) {
    changed |= FollowUefiOptionOrder(record, facts);
  }
  return changed;
}

}  // namespace

bool SortBootOrderRecord(BootOrderRecord& record) {
  const BootOrderRecord before = record;
  bool moved = false;
  for (size_t slot = 0; slot < record.count; ++slot) {
    SetEntry(record, slot, EntryAt(before, before.position[slot] - 1));
    record.position[slot] = slot + 1;
    moved |= record.option[slot] != before.option[slot];
  }
  return moved;
}

bool ReconcileBootOrderRecord(BootOrderRecord& record, const OrderFacts& facts) {
  bool changed = true;
  if (record.count == 0 || !IsValidOrder(record)) {
    BuildDefaultOrder(record, facts);
  } else {
    changed = UpdateOrder(record, facts);
  }
  changed |= MoveNetworkLast(record, facts);
  return changed;
}

}  // namespace qv::boot_order
