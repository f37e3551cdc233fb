// Appending to the two records in which settings travel through SMM. What does not fit is not
// stored at all, but still counted.
#pragma once

#include "lib/uefi/text.h"
#include "qv/setting_registry.h"
#include "qv/settings_database.h"

namespace qv {

constexpr TextBuffer EmptyTextBuffer(std::span<char16_t> storage) {
  return {.buffer = storage.data(), .capacity = storage.size()};
}

// A NUL follows the text where there is room for it, and is not counted.
void TextAppend(TextBuffer& buffer, Text text);
// Ends the text with a NUL that is counted.
void TextClose(TextBuffer& buffer);
// The text up to its NUL, and never beyond the length or the capacity.
Text TextOf(const TextBuffer& buffer);

// kBufferTooSmall when the bytes do not fit.
Status StreamAppend(ValueStream& stream, Bytes bytes);

}  // namespace qv
