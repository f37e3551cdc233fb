// The gate between SMM and the memory that a caller's pointers name.
#pragma once

#include <optional>

#include "lib/uefi/pool.h"
#include "lib/uefi/smm/handlers.h"

namespace qv {

// Once SMRAM is locked, SMM can touch only the reserved, runtime-data and ACPI NVS RAM that existed
// at the lock; anything else is a page fault that halts the machine. An image has at most one of
// these, as a member of its driver.
class OutsideMemory {
 public:
  OutsideMemory() = default;
  OutsideMemory(const OutsideMemory&) = delete;
  OutsideMemory& operator=(const OutsideMemory&) = delete;

  // Notes the memory map now and again at ready-to-lock. That is the only boot service that SMM
  // code calls after its entry: no code of a third party has run yet, and the way to it is then
  // forgotten.
  Status Start(SystemTable& system_table);

  // The bytes, if all of them lie outside SMRAM and in memory that SMM may touch. The caller can
  // change them at any time, so copy them before checking them.
  std::optional<MutableBytes> Reach(PhysicalAddress address, uint64_t size) const;

 private:
  struct Range {
    PhysicalAddress start;
    PhysicalAddress end;
  };

  static Status EFIAPI OnReadyToLock(const Guid*, void*, Handle);
  Status NoteMemoryMap();
  bool MayTouch(Range wanted) const;

  static inline OutsideMemory* started_ = nullptr;

  decltype(BootServicesTable::GetMemoryMap) get_memory_map_ = nullptr;
  PoolVector<Range> ranges_;
  SmmProtocolWatch lock_watch_;
};

}  // namespace qv
