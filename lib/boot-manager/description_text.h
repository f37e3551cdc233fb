// Tidying the texts that devices report about themselves.
#pragma once

#include "lib/uefi/text.h"

namespace qv {

// A text of one byte a character: up to its NUL, to the end of its slot, or to `kCapacity`.
template <size_t kCapacity>
FixedText<kCapacity> WidenSlot(Bytes slot) {
  FixedText<kCapacity> text;
  for (const uint8_t character : slot) {
    if (character == 0) break;
    text.Append(char16_t{character});
  }
  return text;
}

// Drops leading blanks and makes one blank of every run. A trailing blank may remain.
Result<PoolText> SqueezeBlanks(Text text);

Text TrimTrailingBlanks(Text text);

// A text longer than `max` is cut to `max` - 1 characters, the last three of them "...". A `max`
// of 0 sets no limit.
Result<PoolText> TruncateWithEllipsis(Text text, size_t max);

}  // namespace qv
