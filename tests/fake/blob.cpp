#include "tests/fake/blob.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

#include "uefi/device_path.h"

namespace qv::fake {

Blob Hex(std::string_view digits) {
  Blob bytes;
  std::string pair;
  for (char digit : digits) {
    if (std::isspace(digit)) continue;
    if (!std::isxdigit(digit)) throw std::invalid_argument("not a hexadecimal digit");
    pair += digit;
    if (pair.size() < 2) continue;
    bytes.push_back(std::stoi(pair, nullptr, 16));
    pair.clear();
  }
  if (!pair.empty()) throw std::invalid_argument("an odd number of hexadecimal digits");
  return bytes;
}

Blob BlobAt(const void* data, size_t size) {
  Blob bytes(size);
  if (size != 0) std::memcpy(bytes.data(), data, size);
  return bytes;
}

Blob Utf16(std::u16string_view text) { return BlobAt(text.data(), text.size() * sizeof(char16_t)); }

Blob Utf16Z(std::u16string_view text) { return Join({Utf16(text), {0, 0}}); }

Blob Join(std::initializer_list<Blob> parts) {
  Blob whole;
  for (const Blob& part : parts) whole.insert(whole.end(), part.begin(), part.end());
  return whole;
}

bool Contains(BlobView bytes, BlobView part) {
  return !bytes.empty() && memmem(bytes.data(), bytes.size(), part.data(), part.size());
}

Blob DevicePathBytes(const void* path) {
  if (!path) return {};
  const auto* start = static_cast<const uint8_t*>(path);
  for (size_t size = 0;;) {
    const auto& node = *reinterpret_cast<const DevicePathProtocol*>(start + size);
    if (node.length < sizeof(node)) throw std::invalid_argument("a device path node is too short");
    size += node.length;
    if (node.kind == EndNode::kKind) return BlobAt(start, size);
  }
}

Status CopyOut(BlobView bytes, size_t* size, void* buffer) {
  if (!size) return Status::kInvalidParameter;
  const size_t room = *size;
  *size = bytes.size();
  if (room < bytes.size()) return Status::kBufferTooSmall;
  if (bytes.empty()) return Status::kSuccess;
  if (!buffer) return Status::kInvalidParameter;
  std::memcpy(buffer, bytes.data(), bytes.size());
  return Status::kSuccess;
}

std::string ToString(std::u16string_view text) {
  std::string utf8;
  for (char16_t character : text) {
    if (character < 0x80) {
      utf8 += static_cast<char>(character);
      continue;
    }
    if (character < 0x800) {
      utf8 += static_cast<char>(0xC0 | character >> 6);
    } else {
      utf8 += static_cast<char>(0xE0 | character >> 12);
      utf8 += static_cast<char>(0x80 | (character >> 6 & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (character & 0x3F));
  }
  return utf8;
}

std::string ToString(const Guid& guid) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string text(Guid::kTextLength, '-');
  for (size_t i = 0; i < guid.bytes.size(); ++i) {
    text[Guid::kTextOffsets[i]] = kDigits[guid.bytes[i] >> 4];
    text[Guid::kTextOffsets[i] + 1] = kDigits[guid.bytes[i] & 0xF];
  }
  return text;
}

std::string ToString(Status status) {
  static constexpr std::pair<Status, const char*> kNames[] = {
      {Status::kSuccess, "kSuccess"},
      {Status::kLoadError, "kLoadError"},
      {Status::kInvalidParameter, "kInvalidParameter"},
      {Status::kUnsupported, "kUnsupported"},
      {Status::kBadBufferSize, "kBadBufferSize"},
      {Status::kBufferTooSmall, "kBufferTooSmall"},
      {Status::kNotReady, "kNotReady"},
      {Status::kDeviceError, "kDeviceError"},
      {Status::kWriteProtected, "kWriteProtected"},
      {Status::kOutOfResources, "kOutOfResources"},
      {Status::kVolumeCorrupted, "kVolumeCorrupted"},
      {Status::kVolumeFull, "kVolumeFull"},
      {Status::kNoMedia, "kNoMedia"},
      {Status::kMediaChanged, "kMediaChanged"},
      {Status::kNotFound, "kNotFound"},
      {Status::kAccessDenied, "kAccessDenied"},
      {Status::kNoResponse, "kNoResponse"},
      {Status::kNoMapping, "kNoMapping"},
      {Status::kTimeout, "kTimeout"},
      {Status::kNotStarted, "kNotStarted"},
      {Status::kAlreadyStarted, "kAlreadyStarted"},
      {Status::kAborted, "kAborted"},
      {Status::kProtocolError, "kProtocolError"},
      {Status::kIncompatibleVersion, "kIncompatibleVersion"},
      {Status::kSecurityViolation, "kSecurityViolation"},
      {Status::kCrcError, "kCrcError"},
      {Status::kEndOfFile, "kEndOfFile"},
      {Status::kInvalidLanguage, "kInvalidLanguage"},
      {Status::kCompromisedData, "kCompromisedData"},
  };
  for (const auto& [known, name] : kNames) {
    if (known == status) return name;
  }
  std::ostringstream text;
  text << "status 0x" << std::hex << status.value();
  return text.str();
}

}  // namespace qv::fake
