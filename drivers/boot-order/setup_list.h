// One order as a list in the "Boot Options" form of setup. Moving its items permutes the record's
// positions, which the next boot applies.
#pragma once

#include "drivers/boot-order/order_builder.h"
#include "lib/driver-support/driver_strings.h"
#include "lib/ifr/form_update.h"
#include "lib/uefi/dxe/events.h"

namespace qv::boot_order {

class SetupList {
 public:
  SetupList(const OrderBuilder& order, const DriverStrings& strings, OrderRecordCache& settings)
      : order_(order), strings_(strings), settings_(settings) {}

  // For after each build of the order: the list is made when the front end next asks for it.
  Status WatchFrontEnd();

 private:
  // The strings in the form set that the form shows.
  struct Shown {
    size_t count = 0;
    // By slot; 0 for an entry that has no item.
    std::array<StringId, BootOrderRecord::kCapacity> items{};
    // The line that stands in place of the legacy list; 0 while the list itself is there.
    StringId legacy_hint = 0;
  };

  void OnFormBuild();
  void OnFormRefresh();
  Status BuildBootSourceForm();
  Status RefreshBootSourceStrings();

  bool IsAvailable() const;
  Result<Shown> AddItemStrings(HiiHandle form_set, const BootOrderRecord& record);
  Result<PoolText> ItemText(const BootOrderRecord& record, size_t slot);
  Result<StringId> CopyString(HiiHandle form_set, StringId own_id) const;

  const OrderBuilder& order_;
  const DriverStrings& strings_;
  OrderRecordCache& settings_;
  std::optional<Shown> shown_;
  Event on_build_;
  Event on_refresh_;
};

}  // namespace qv::boot_order
