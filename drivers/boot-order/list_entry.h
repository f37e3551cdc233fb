// One entry of a boot-order list in setup: what it says, and whether the user may switch it.
#pragma once

#include "drivers/boot-order/candidates.h"
#include "lib/boot-manager/eligibility.h"

namespace qv::boot_order {

struct EntryCaption {
  // The category's description, then the device's.
  FixedText<80> text;
  // The boot settings allow its kind of device.
  bool permitted = true;
};

// kNotFound for an entry that nothing is known about. `settings` is what the driver's cache gave,
// null included.
Result<EntryCaption> CaptionOf(OptionKind kind, OptionNumber number, const Candidates& candidates,
                               const OrderRecords* settings);

// The caption, cut short where the suffix needs the room.
Result<PoolText> BuildEntryText(Text caption, Text suffix);

// An entry stays as it is while its kind of device may not boot.
bool MayToggleEntry(OptionKind kind, const LoadOptionRecord& option,
                    const BootOptionsRecord& settings);

}  // namespace qv::boot_order
