#include "lib/uefi/smbios.h"

namespace qv {

std::optional<SmbiosRecord> SmbiosRecord::Parse(Bytes bytes) {
  return Parse(bytes.data(), bytes.size());
}

std::optional<SmbiosRecord> SmbiosRecord::FromFirmware(const SmbiosHeader* record) {
  if (!record) return std::nullopt;
  return Parse(reinterpret_cast<const uint8_t*>(record), SIZE_MAX);
}

std::optional<SmbiosRecord> SmbiosRecord::Parse(const uint8_t* start, size_t limit) {
  if (limit < sizeof(SmbiosHeader)) return std::nullopt;
  const size_t length = LoadRecord<SmbiosHeader>({start, sizeof(SmbiosHeader)}).length;
  if (length < sizeof(SmbiosHeader)) return std::nullopt;
  for (size_t end = length; end + 1 < limit; ++end) {
    if (start[end] != 0 || start[end + 1] != 0) continue;
    return SmbiosRecord({start, length},
                        {reinterpret_cast<const char*>(start + length), end - length});
  }
  return std::nullopt;
}

AsciiText SmbiosRecord::String(SmbiosStringNumber number) const {
  AsciiText rest = strings_;
  for (size_t current = 1; !rest.empty(); ++current) {
    const AsciiText text = TakeUpTo(rest, '\0');
    if (current == number) return text;
  }
  return {};
}

}  // namespace qv
