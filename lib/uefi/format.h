// The text formatter. A field is %[-][0][width]conversion:
//
//   %d %u   decimal            %x %X   hexadecimal, in lower and in upper case
//   %s %a   a text of either character width
//   %c      a character        %g      a GUID, in upper case
//   %%      a percent sign
//
// Arguments carry their types, so a format from a translation can at worst print the wrong thing:
// a field without an argument prints nothing, and an argument always prints as what it is.
#pragma once

#include <concepts>
#include <initializer_list>

#include "lib/uefi/text.h"

namespace qv {

struct FormatArgument {
  enum class Kind : uint8_t { kUnsigned, kSigned, kText, kAscii, kGuid };

  template <std::integral T>
  FormatArgument(T value)
      : kind(std::is_signed_v<T> ? Kind::kSigned : Kind::kUnsigned),
        number(static_cast<uint64_t>(value)) {}
  template <std::convertible_to<Text> T>
  FormatArgument(const T& value) : kind(Kind::kText), text(value) {}
  FormatArgument(const char16_t* value) : kind(Kind::kText), text(CText(value)) {}
  FormatArgument(AsciiText value) : kind(Kind::kAscii), ascii(value) {}
  FormatArgument(const char* value) : FormatArgument(AsciiText(value ? value : "")) {}
  FormatArgument(const Guid& value) : kind(Kind::kGuid), guid(value) {}

  Kind kind;
  union {
    uint64_t number;
    Text text;
    AsciiText ascii;
    Guid guid;
  };
};

using FormatArguments = std::initializer_list<FormatArgument>;

// Writes as much as fits, with no terminator, and returns the length of the whole text.
size_t FormatInto(std::span<char16_t> output, Text format, FormatArguments arguments);
Status AppendFormatted(PoolText& text, Text format, FormatArguments arguments);
Result<PoolText> FormatPooled(Text format, FormatArguments arguments);

// The first `kCapacity` characters of the formatted text.
template <size_t kCapacity, class... Args>
FixedText<kCapacity> Format(Text format, const Args&... arguments) {
  std::array<char16_t, kCapacity> characters;
  const size_t length = FormatInto(characters, format, {arguments...});
  return FixedText<kCapacity>(Text(characters.data(), std::min(length, kCapacity)));
}

// No argument may lie in `text` itself.
template <class... Args>
Status AppendFormat(PoolText& text, Text format, const Args&... arguments) {
  return AppendFormatted(text, format, {arguments...});
}

template <class... Args>
Result<PoolText> FormatPool(Text format, const Args&... arguments) {
  return FormatPooled(format, {arguments...});
}

}  // namespace qv
