// The names behind BootNameListProtocol. They are never removed.
#pragma once

#include "lib/uefi/text.h"

namespace qv::boot_order {

class BootNameList {
 public:
  // `capacity` counts characters with the terminator. A name that needs more is kept as empty.
  Status Add(const char16_t* name, size_t capacity);
  bool Contains(const char16_t* name) const;

 private:
  PoolVector<PoolText> names_;
};

}  // namespace qv::boot_order
