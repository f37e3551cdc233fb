#include "lib/uefi/text.h"

namespace qv {
namespace {

// The characters that a prompt reports, as far as the room that it was given.
PoolVector<char16_t> TypedCharacters(char16_t* text, size_t length, size_t max_length) {
  return PoolVector<char16_t>::Adopt(text, std::min(length, max_length));
}

}  // namespace

void StoreInSlot(std::span<char16_t> slot, Text text) {
  if (slot.empty()) return;
  const size_t length = std::min(text.size(), slot.size() - 1);
  std::fill(std::copy_n(text.begin(), length, slot.begin()), slot.end(), 0);
}

Result<PoolText> PoolText::CopyOf(Text text) {
  PoolText copy;
  TRY(copy.Append(text));
  return copy;
}

Result<PoolText> PoolText::FromBytes(Bytes bytes) {
  size_t length = 0;
  for (ByteReader reader(bytes); reader.Read<char16_t>().value_or(0) != 0;) ++length;
  PoolText text;
  CopyMemBounded(MutableElementBytes(TRY(text.Extend(length))), bytes);
  return text;
}

PoolText PoolText::Adopt(char16_t* text) {
  PoolText owner;
  owner.characters_ = PoolVector<char16_t>::Adopt(text, CText(text).size() + 1);
  return owner;
}

Result<PoolText> PoolText::AdoptTyped(char16_t* text, size_t length, size_t max_length) {
  const PoolVector<char16_t> typed = TypedCharacters(text, length, max_length);
  if (typed.empty()) return PoolText();
  return CopyOf(Text(typed.data(), typed.size()));
}

Status PoolText::Append(Text text) {
  std::copy(text.begin(), text.end(), TRY(Extend(text.size())).begin());
  return Status::kSuccess;
}

Result<std::span<char16_t>> PoolText::Extend(size_t count) {
  const size_t start = size();
  if (count >= SIZE_MAX - start) return Status::kOutOfResources;
  TRY(characters_.Resize(start + count + 1));
  return std::span(characters_.data() + start, count);
}

SecretText::~SecretText() {
  SecureZero(MutableElementBytes(std::span(const_cast<char16_t*>(c_str()), size())));
}

Result<SecretText> SecretText::CopyOf(Text text) {
  SecretText secret;
  secret.text_ = TRY(PoolText::CopyOf(text));
  return secret;
}

SecretText SecretText::Adopt(char16_t* text) {
  SecretText secret;
  secret.text_ = PoolText::Adopt(text);
  return secret;
}

Result<SecretText> SecretText::AdoptTyped(char16_t* text, size_t length, size_t max_length) {
  PoolVector<char16_t> typed = TypedCharacters(text, length, max_length);
  if (typed.empty()) return SecretText();
  Result<SecretText> secret = CopyOf(Text(typed.data(), typed.size()));
  SecureZero(MutableElementBytes(std::span(typed.data(), typed.size())));
  return secret;
}

}  // namespace qv
