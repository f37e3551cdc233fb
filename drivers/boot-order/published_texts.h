// The two texts that tell the rest of the platform about an order. Each is also kept in a variable,
// from which the fast path publishes it again. An empty text is neither published nor stored.
#pragma once

#include "lib/boot-manager/load_option.h"

namespace qv::boot_order {

// The marshal text goes to the platform's setting strings.
Status SaveMarshalString(OptionKind kind, CText text);
Status ReplayMarshalString(OptionKind kind);

// The Disk0Map text, which lists the device paths of the entries, goes to SMM.
Status SaveDisk0Map(OptionKind kind, std::span<const LoadOptionRecord> entries);
Status ReplayDisk0Map(OptionKind kind);

}  // namespace qv::boot_order
