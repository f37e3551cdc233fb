#include "board/smm/messages.h"

#include "lib/uefi/smm/outside_memory.h"

namespace qv::board {
namespace {

OutsideMemory outside_memory;

Result<MutableBytes> Reach(PhysicalAddress address, size_t size) {
  const std::optional<MutableBytes> bytes = outside_memory.Reach(address, size);
  if (!bytes) return Status::kAccessDenied;
  return *bytes;
}

}  // namespace

Status StartMessages(SystemTable& system_table) { return outside_memory.Start(system_table); }

Status CopyFromCaller(PhysicalAddress address, MutableBytes destination) {
  CopyMemBounded(destination, TRY(Reach(address, destination.size())));
  return Status::kSuccess;
}

Status CopyToCaller(PhysicalAddress address, Bytes source) {
  CopyMemBounded(TRY(Reach(address, source.size())), source);
  return Status::kSuccess;
}

Result<PoolText> CopyTextFromCaller(PhysicalAddress address, size_t longest) {
  PoolText text;
  for (;; address += sizeof(char16_t)) {
    char16_t character = 0;
    TRY(CopyFromCaller(address, MutableBytesOf(character)));
    if (character == 0) return text;
    if (text.size() == longest) return Status::kBadBufferSize;
    TRY(text.Append({&character, 1}));
  }
}

}  // namespace qv::board
