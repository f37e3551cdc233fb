#include "lib/uefi/bytes.h"

namespace qv {

bool IsBufferEqual(Bytes a, Bytes b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

bool IsFilledWith(Bytes bytes, uint8_t value) {
  return std::ranges::all_of(bytes, [value](uint8_t byte) { return byte == value; });
}

size_t CopyMemBounded(MutableBytes destination, Bytes source) {
  const size_t size = std::min(destination.size(), source.size());
  if (size != 0) __builtin_memmove(destination.data(), source.data(), size);
  return size;
}

void SecureZero(MutableBytes bytes) {
  for (volatile uint8_t& byte : bytes) byte = 0;
}

}  // namespace qv
