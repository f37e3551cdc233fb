#include "lib/ifr/config_string.h"

#include "lib/uefi/format.h"

namespace qv::ifr {
namespace {

constexpr size_t kDigitsPerByte = 2;
constexpr size_t kDigitsPerCharacter = 4;

Text LeadingHexDigits(Text text) {
  size_t count = 0;
  while (count < text.size() && HexDigitValue(text[count])) ++count;
  return text.substr(0, count);
}

// Takes `key`, the digits after it and the ampersand after those off the front of `rest`.
Result<Text> TakeField(Text& rest, Text key) {
  if (!rest.starts_with(key)) return Status::kInvalidParameter;
  const Text digits = LeadingHexDigits(rest.substr(key.size()));
  rest.remove_prefix(key.size() + digits.size());
  if (digits.empty() || !(rest.empty() || rest.starts_with(u'&'))) return Status::kInvalidParameter;
  if (!rest.empty()) rest.remove_prefix(1);
  return digits;
}

// Numbers and values are written with their most significant digit first.
void StoreLittleEndian(Text digits, MutableBytes bytes) {
  for (uint8_t& byte : bytes) {
    byte = 0;
    for (int shift = 0; shift < 8 && !digits.empty(); shift += 4) {
      byte |= HexDigitValue(digits.back()).value_or(0) << shift;
      digits.remove_suffix(1);
    }
  }
}

Result<size_t> TakeNumber(Text& rest, Text key) {
  const Text digits = TRY(TakeField(rest, key));
  size_t number = 0;
  if (digits.size() > kDigitsPerByte * sizeof number) return Status::kInvalidParameter;
  StoreLittleEndian(digits, MutableBytesOf(number));
  return number;
}

Result<PoolText> DecodeConfigName(Text digits) {
  if (digits.size() < kDigitsPerCharacter) return Status::kInvalidParameter;
  PoolText name;
  for (char16_t& character : TRY(name.Extend(digits.size() / kDigitsPerCharacter))) {
    StoreLittleEndian(digits.substr(0, kDigitsPerCharacter), MutableBytesOf(character));
    digits.remove_prefix(kDigitsPerCharacter);
  }
  return name;
}

}  // namespace

Result<size_t> HexToBytes(Text text, MutableBytes bytes) {
  const Text digits = LeadingHexDigits(text);
  const size_t size = (digits.size() + 1) / kDigitsPerByte;
  if (size > bytes.size()) return Status::kBufferTooSmall;
  for (size_t i = 0; i < size; ++i) {
    const Text pair = digits.substr(i * kDigitsPerByte, kDigitsPerByte);
    StoreLittleEndian(pair, bytes.subspan(i, 1));
    if (pair.size() == 1) bytes[i] <<= 4;
  }
  return size;
}

Result<PoolText> BytesToHex(Bytes bytes) {
  PoolText text;
  for (const uint8_t byte : bytes) TRY(AppendFormat(text, u"%02X", byte));
  return text;
}

Result<ConfigHdr> ParseConfigHdr(Text configuration) {
  const Text guid_digits = TRY(TakeField(configuration, u"GUID="));
  const Text name_digits = TRY(TakeField(configuration, u"NAME="));
  if (guid_digits.size() != kDigitsPerByte * sizeof(Guid) || configuration.empty()) {
    return Status::kInvalidParameter;
  }
  ConfigHdr header{.name = TRY(DecodeConfigName(name_digits))};
  TRY(HexToBytes(guid_digits, header.vendor.bytes));
  return header;
}

Result<PoolText> BlockToElements(Bytes block) {
  PoolText elements = TRY(FormatPool(u"OFFSET=0000&WIDTH=%04x&VALUE=", block.size()));
  for (size_t i = block.size(); i > 0; --i) TRY(AppendFormat(elements, u"%02x", block[i - 1]));
  return elements;
}

Status ElementsToBlock(Text elements, MutableBytes block) {
  while (!elements.empty()) {
    const size_t offset = TRY(TakeNumber(elements, u"OFFSET="));
    const size_t width = TRY(TakeNumber(elements, u"WIDTH="));
    const Text value = TRY(TakeField(elements, u"VALUE="));
    if (!Slice(block, offset, width)) return Status::kBufferTooSmall;
    StoreLittleEndian(value, block.subspan(offset, width));
  }
  return Status::kSuccess;
}

Status RouteBlock(const HiiConfigAccessProtocol& access, Text name, const Guid& vendor,
                  Bytes block) {
  PoolText configuration = TRY(FormatPool(u"GUID=%s&NAME=", TRY(BytesToHex(vendor.bytes))));
  for (const char16_t character : name) TRY(AppendFormat(configuration, u"%04x", character));
  TRY(AppendFormat(configuration, u"&PATH=00&%s", TRY(BlockToElements(block))));
  const char16_t* progress = nullptr;
  return access.RouteConfig(&access, configuration.c_str(), &progress);
}

}  // namespace qv::ifr
