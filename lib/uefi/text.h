// UTF-16 text: views and owners.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "lib/uefi/pool.h"

namespace qv {

using Text = std::u16string_view;
using AsciiText = std::string_view;

// A view that is followed by a NUL, as firmware wants its texts. Null reads as the empty text.
class CText : public Text {
 public:
  constexpr CText() : Text(u"") {}
  constexpr CText(const char16_t* text) : Text(text ? text : u"") {}

  constexpr const char16_t* c_str() const { return data(); }
};

// The text in a field of fixed size: up to its NUL, or to the end of the slot.
constexpr Text SlotText(std::span<const char16_t> slot) {
  return {slot.data(), static_cast<size_t>(std::ranges::find(slot, 0) - slot.begin())};
}
constexpr AsciiText SlotText(std::span<const char> slot) {
  return {slot.data(), static_cast<size_t>(std::ranges::find(slot, 0) - slot.begin())};
}

// Takes what comes before the separator off `text`, and drops the separator. Without one it takes
// everything.
template <class Character>
constexpr auto TakeUpTo(std::basic_string_view<Character>& text, Character separator) {
  const std::basic_string_view<Character> piece(text.begin(), std::ranges::find(text, separator));
  text.remove_prefix(std::min(piece.size() + 1, text.size()));
  return piece;
}

// Puts `text` into a field of fixed size, cut so that a NUL fits, and zeroes the rest of the slot.
void StoreInSlot(std::span<char16_t> slot, Text text);

// In an HII text, the characters after each of these take one column and two columns.
inline constexpr char16_t kNarrowMarker = 0xFFF0;
inline constexpr char16_t kWideMarker = 0xFFF1;
constexpr bool IsWidthMarker(char16_t character) {
  return character == kNarrowMarker || character == kWideMarker;
}

constexpr char ToAscii(char16_t character) {
  return character < 0x80 ? static_cast<char>(character) : '?';
}
constexpr bool IsDigit(char16_t character) { return character >= u'0' && character <= u'9'; }
constexpr char16_t ToUpper(char16_t character) {
  return character >= u'a' && character <= u'z' ? character - u'a' + u'A' : character;
}

// The value of a hexadecimal digit of either case.
constexpr std::optional<uint8_t> HexDigitValue(char16_t character) {
  if (IsDigit(character)) return character - u'0';
  const char16_t upper = ToUpper(character);
  if (upper >= u'A' && upper <= u'F') return upper - u'A' + 10;
  return std::nullopt;
}

// Up to `kCapacity` characters without an allocation. What does not fit is cut.
template <size_t kCapacity>
class FixedText {
 public:
  constexpr FixedText() = default;
  explicit FixedText(Text text) { Append(text); }

  void Append(char16_t character) {
    if (size_ < kCapacity) characters_[size_++] = character;
  }
  void Append(Text text) {
    for (const char16_t character : text) Append(character);
  }
  void Truncate(size_t size) {
    while (size_ > size) characters_[--size_] = 0;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char16_t* c_str() const { return characters_.data(); }
  Text view() const { return {c_str(), size_}; }
  operator Text() const { return view(); }
  operator CText() const { return c_str(); }

 private:
  std::array<char16_t, kCapacity + 1> characters_{};
  size_t size_ = 0;
};

// A NUL-terminated text in pool.
class PoolText {
 public:
  using IsRelocatable = void;

  PoolText() = default;

  static Result<PoolText> CopyOf(Text text);
  // The text stored in `bytes`, however they are aligned: up to its NUL, or to their end.
  static Result<PoolText> FromBytes(Bytes bytes);
  // Takes over what a firmware service allocated for its caller.
  static PoolText Adopt(char16_t* text);
  // Takes over what a prompt typed for its caller: the `length` characters that it reports, and
  // never more than the `max_length` that was asked for, since the text need not end in a NUL.
  // What is kept is a copy that does.
  static Result<PoolText> AdoptTyped(char16_t* text, size_t length, size_t max_length);

  // Hands the text to someone who will free it. Null when nothing was ever stored.
  [[nodiscard]] char16_t* Release() { return characters_.Release(); }

  // `text` must not lie in this text.
  Status Append(Text text);
  // Lengthens the text by `count` characters, which the caller fills in.
  Result<std::span<char16_t>> Extend(size_t count);

  size_t size() const { return characters_.empty() ? 0 : characters_.size() - 1; }
  bool empty() const { return size() == 0; }
  const char16_t* c_str() const { return characters_.empty() ? u"" : characters_.data(); }
  Text view() const { return {c_str(), size()}; }
  operator Text() const { return view(); }
  operator CText() const { return c_str(); }

 private:
  PoolVector<char16_t> characters_;
};

// A credential in pool. It never grows, so it leaves no copies behind, and it is zeroed before it
// is freed.
class SecretText {
 public:
  SecretText() = default;
  SecretText(SecretText&&) = default;
  SecretText& operator=(SecretText other) noexcept {
    std::swap(text_, other.text_);
    return *this;
  }
  ~SecretText();

  static Result<SecretText> CopyOf(Text text);
  // Takes over a NUL-terminated text that a service allocated for its caller.
  static SecretText Adopt(char16_t* text);
  // As PoolText::AdoptTyped. The prompt's buffer is zeroed over that length before it is freed,
  // also when there is no memory for the copy.
  static Result<SecretText> AdoptTyped(char16_t* text, size_t length, size_t max_length);

  // Hands the credential to someone who will zero and free it.
  [[nodiscard]] char16_t* Release() { return text_.Release(); }

  size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  const char16_t* c_str() const { return text_.c_str(); }
  Text view() const { return text_.view(); }
  // Without the terminator, as credentials travel.
  Bytes bytes() const { return ElementBytes(view()); }

 private:
  PoolText text_;
};

// The bytes of a text as it is stored: with its NUL.
inline Bytes BytesWithTerminator(CText text) {
  return ElementBytes(Text(text.data(), text.size() + 1));
}

}  // namespace qv
