#include "lib/driver-support/setting_buffers.h"

namespace qv {
namespace {

bool Fits(uint64_t used, uint64_t more, uint64_t capacity) {
  return used <= capacity && more <= capacity - used;
}

}  // namespace

void TextAppend(TextBuffer& buffer, Text text) {
  if (Fits(buffer.length, text.size(), buffer.capacity)) {
    char16_t* end = std::ranges::copy(text, buffer.buffer + buffer.length).out;
    if (end != buffer.buffer + buffer.capacity) *end = 0;
  } else {
    buffer.status = TextStatus::kOverflow;
  }
  buffer.length += text.size();
}

void TextClose(TextBuffer& buffer) { TextAppend(buffer, Text(u"\0", 1)); }

Text TextOf(const TextBuffer& buffer) {
  return SlotText(std::span(buffer.buffer, std::min(buffer.length, buffer.capacity)));
}

Status StreamAppend(ValueStream& stream, Bytes bytes) {
  const bool fits = Fits(stream.position, bytes.size(), stream.capacity);
  if (fits) std::ranges::copy(bytes, stream.buffer + stream.position);
  stream.overflow = fits ? 0 : 1;
  stream.position += bytes.size();
  return fits ? Status::kSuccess : Status::kBufferTooSmall;
}

}  // namespace qv
