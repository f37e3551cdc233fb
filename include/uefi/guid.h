#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qv {

// A GUID in its stored byte order. It asks for no alignment, so that a reference to one inside a
// packed record is valid.
struct Guid {
  static constexpr size_t kTextLength = 36;
  // Where the two digits of each byte stand in the text; the first three groups are little-endian.
  static constexpr std::array<uint8_t, 16> kTextOffsets = {6,  4,  2,  0,  11, 9,  16, 14,
                                                           19, 21, 24, 26, 28, 30, 32, 34};

  friend constexpr bool operator==(const Guid&, const Guid&) = default;

  std::array<uint8_t, 16> bytes;
};
static_assert(sizeof(Guid) == 16 && alignof(Guid) == 1);

namespace detail {

// Not constexpr and never defined: reaching it stops the build.
void MalformedGuidLiteral();

constexpr int GuidDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit < 'A' || digit > 'F') MalformedGuidLiteral();
  return digit - 'A' + 10;
}

}  // namespace detail

// "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"_guid, in upper case.
constexpr Guid operator""_guid(const char* text, size_t length) {
  if (length != Guid::kTextLength) detail::MalformedGuidLiteral();
  Guid guid{};
  for (size_t i = 0; i < guid.bytes.size(); ++i) {
    const char* digits = text + Guid::kTextOffsets[i];
    guid.bytes[i] = detail::GuidDigit(digits[0]) << 4 | detail::GuidDigit(digits[1]);
  }
  return guid;
}

}  // namespace qv
