#include "board/smm/boot_order_setting.h"

#include "lib/uefi/variables.h"

namespace qv::board {
namespace {

constexpr Text kDisabledMark = u"(Disabled)";

struct Item {
  Text name;
  bool enabled;
};

Item TakeItem(Text& items, char16_t separator) {
  Text name = TakeUpTo(items, separator);
  const bool disabled = name.ends_with(kDisabledMark);
  if (disabled) name.remove_suffix(kDisabledMark.size());
  return {name, !disabled};
}

// A record whose positions are a permutation of its slots, with a name for each slot.
struct NamedOrder {
  // kNotReady while the two variables do not agree; the next full boot writes both.
  static Result<NamedOrder> Load(const Variable<BootOrderRecord>& variable, CText marshal_name) {
    NamedOrder order{TRY(ReadVariable(variable))};
    const size_t count = order.record.count;
    if (count == 0) return order;
    if (count > BootOrderRecord::kCapacity) return Status::kNotReady;
    for (size_t position = 1; position <= count; ++position) {
      if (std::ranges::count(order.positions(), position) != 1) return Status::kNotReady;
    }
    order.lines = TRY(ReadTextVariable(marshal_name, kSettingsVariableGuid));
    const size_t name_count = std::ranges::count(order.lines.view(), u'\n');
    if (name_count != count) return Status::kNotReady;
    return order;
  }

  std::span<uint8_t> positions() { return {record.position, record.count}; }

  Text NameAt(uint8_t position) const {
    Text rest = lines;
    for (; position > 1; --position) TakeUpTo(rest, u'\n');
    return TakeItem(rest, u'\n').name;
  }
  Boolean& EnabledAt(uint8_t position) { return record.enabled[position - 1]; }

  BootOrderRecord record;
  PoolText lines;
};

}  // namespace

Status BootOrderSetting::Read(TextBuffer& value) const {
  NamedOrder order = TRY(NamedOrder::Load(variable_, marshal_name_));
  for (const uint8_t position : order.positions()) {
    if (position != order.positions().front()) TextAppend(value, u",");
    TextAppend(value, order.NameAt(position));
    if (!order.EnabledAt(position)) TextAppend(value, kDisabledMark);
  }
  return Status::kSuccess;
}

Status BootOrderSetting::Write(Text value) const {
  NamedOrder order = TRY(NamedOrder::Load(variable_, marshal_name_));
  for (std::span unplaced = order.positions(); !value.empty(); unplaced = unplaced.subspan(1)) {
    const Item item = TakeItem(value, u',');
    const auto found = std::ranges::find_if(
        unplaced, [&](uint8_t position) { return order.NameAt(position) == item.name; });
    if (found == unplaced.end()) return Status::kInvalidParameter;
    order.EnabledAt(*found) = item.enabled;
    std::rotate(unplaced.begin(), found, found + 1);
  }
  return WriteVariable(variable_, order.record);
}

}  // namespace qv::board
