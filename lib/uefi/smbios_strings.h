#pragma once

#include "lib/uefi/text.h"
#include "uefi/smbios.h"

namespace qv {

// The strings of one SMBIOS record, numbered in the order in which they are added.
//
// Readers of some records go by a string's place, so a string that cannot be had ends the set: it
// and every later one get number 0, which means "no string".
class SmbiosStrings {
 public:
  // A character outside ASCII becomes "?". The empty text, which SMBIOS cannot hold, becomes " ".
  SmbiosStringNumber Add(Text text);
  SmbiosStringNumber Add(const Result<PoolText>& text);

  SmbiosStringNumber count() const { return count_; }

  // The whole record: `fields` with their header filled in, then these strings.
  template <class Fields>
  Result<PoolBytes> BuildRecord(Fields fields) const {
    fields.header = {.type = Fields::kType, .length = sizeof fields};
    return AppendTo(BytesOf(fields));
  }

 private:
  Status Store(Text text);
  Result<PoolBytes> AppendTo(Bytes formatted_area) const;

  PoolBytes characters_;
  SmbiosStringNumber count_ = 0;
  bool ended_ = false;
};

}  // namespace qv
