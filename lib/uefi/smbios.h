// A checked view of one SMBIOS record.
#pragma once

#include "lib/uefi/text.h"
#include "uefi/smbios.h"

namespace qv {

class SmbiosRecord {
 public:
  // The record at the start of `bytes`. Nothing when its formatted area is shorter than a header,
  // or when it or the strings reach past the bytes.
  static std::optional<SmbiosRecord> Parse(Bytes bytes);
  // A record that the SMBIOS protocol holds and whose size nobody states.
  static std::optional<SmbiosRecord> FromFirmware(const SmbiosHeader* record);

  SmbiosType type() const { return As<SmbiosHeader>().type; }
  SmbiosHandle handle() const { return As<SmbiosHeader>().handle; }
  Bytes formatted_area() const { return formatted_area_; }

  // The formatted area. Fields that an older, shorter record lacks read as zero.
  template <class Fields>
  Fields As() const {
    return LoadRecord<Fields>(formatted_area_);
  }

  // Empty for number 0 and for a number past the last string.
  AsciiText String(SmbiosStringNumber number) const;

 private:
  SmbiosRecord(Bytes formatted_area, AsciiText strings)
      : formatted_area_(formatted_area), strings_(strings) {}

  static std::optional<SmbiosRecord> Parse(const uint8_t* start, size_t limit);

  Bytes formatted_area_;
  AsciiText strings_;  // Separated by NULs.
};

}  // namespace qv
