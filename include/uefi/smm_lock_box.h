// The lock boxes: copies in SMRAM that the platform can restore on the way out of S3. Every SMM
// driver links its own boxes into one shared list.
#pragma once

#include "uefi/base.h"

namespace qv {

// A configuration table of the SMM system table.
struct LockBoxTable {
  static constexpr Guid kGuid = "2A3CFEBD-27E8-4D0A-8B79-D688C2A3E1C0"_guid;

  uint64_t signature;
  ListEntry* boxes;
};

struct LockBoxRecord {
  static constexpr uint64_t kSignature = Signature("LOCK") | uint64_t{Signature("BOXD")} << 32;

  uint64_t signature;
  Guid guid;
  const void* original;
  uint64_t size;
  uint64_t attributes;
  void* copy;
  ListEntry link;
};
static_assert(offsetof(LockBoxRecord, link) == 56);

}  // namespace qv
