// Whether the stored orders and the boot settings let an option boot.
#pragma once

#include "lib/boot-manager/load_option.h"
#include "qv/boot_order.h"
#include "qv/settings.h"

namespace qv {

struct OrderRecords {
  const BootOrderRecord& Order(OptionKind kind) const {
    return kind == OptionKind::kUefi ? uefi : legacy;
  }

  // As stored: walk them with EntryCount and FindSlot.
  BootOrderRecord legacy;
  BootOrderRecord uefi;
  BootOptionsRecord settings;
};

// A driver's copy of the three variables, kept from the first time that all of them can be read.
class OrderRecordCache {
 public:
  // Null when any of the three cannot be read; the next call tries again.
  const OrderRecords* LoadOrderRecords();
  // Forgets the copy first.
  const OrderRecords* ReloadOrderRecords();

  // The legacy order alone, as it was when this call first succeeded. A reload leaves it be.
  Result<BootOrderRecord> FirstLegacyOrder();

 private:
  std::optional<OrderRecords> records_;
  std::optional<BootOrderRecord> first_legacy_order_;
};

bool IsUsbBootOption(const LoadOptionRecord& option);
// What the "CD-ROM Boot" setting governs.
bool IsRemovableNonUsbOption(const LoadOptionRecord& option);

// In these, `records` is what the cache gave, null included.

// The boot settings allow its kind of device.
bool IsOptionPermitted(const LoadOptionRecord& option, const OrderRecords* records);
bool IsOptionDisabledInRecord(const LoadOptionRecord& option, const OrderRecords* records);
// Its list is on, and neither a setting nor the user has ruled it out.
bool IsOptionEligible(const LoadOptionRecord& option, const OrderRecords* records);

}  // namespace qv
