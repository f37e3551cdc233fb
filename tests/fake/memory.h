// Pool and pages. Pool comes from the sanitizer's heap and pages lie between guard pages, so that a
// stray access stops the test.
#pragma once

#include <map>
#include <vector>

#include "tests/fake/blob.h"
#include "tests/fake/component.h"

namespace qv::fake {

class Memory : public Component<Memory> {
 public:
  // What fresh memory is filled with, since firmware does not zero it.
  static constexpr uint8_t kPoison = 0xAF;

  ~Memory() { PowerOn(); }

  // Makes the n-th allocation from now fail (1 is the next, 0 none). Services that allocate inside
  // real firmware count too: creating an event, installing a protocol, registering a handler.
  void FailAllocation(size_t n);
  // The same for the n-th and every later one.
  void FailAllocationsFrom(size_t n);
  bool allocation_failed() const { return allocation_failed_; }
  // For a fake service that allocates: counts one allocation and says whether it succeeds.
  bool MayAllocate();

  // A pool copy for a fake service to hand to its caller; null when the allocation fails.
  void* PoolCopy(BlobView bytes);
  // Pages below 4 GB that belong to the test. They are zeroed, and listed in the memory map.
  std::span<uint8_t> AddPages(MemoryType type, size_t pages, uint64_t attribute = kMemoryWriteBack);

  // The type of the pool block or the pages that hold `address`.
  MemoryType TypeOf(const void* address) const;
  // Whether live pool or pages hold these bytes, or any did when they were freed.
  bool HoldsOrHeld(BlobView secret) const;

  // Boot-services and SMM pool that nobody freed. Other types are meant to outlive their driver.
  void ReportLeaks() const;
  void PowerOn();

  Status AllocatePool(MemoryType type, size_t size, void** buffer);
  Status FreePool(void* buffer);
  Status AllocateSmmPool(MemoryType type, size_t size, void** buffer);
  Status FreeSmmPool(void* buffer);
  Status AllocatePages(AllocateType how, MemoryType type, size_t pages, PhysicalAddress* address);
  Status FreePages(PhysicalAddress address, size_t pages);
  Status GetMemoryMap(size_t* size, MemoryDescriptor* map, size_t* key, size_t* descriptor_size,
                      uint32_t* descriptor_version);

 private:
  struct Block {
    size_t size;
    MemoryType type;
    bool in_smram = false;
    bool must_be_freed = false;
    uint64_t attribute = 0;
  };
  using Blocks = std::map<const uint8_t*, Block>;

  Status Allocate(const Block& block, void** buffer);
  Status Free(void* buffer, bool in_smram);

  Blocks pool_;
  Blocks pages_;
  std::vector<Blob> freed_;
  size_t allocations_until_failure_ = 0;
  bool keep_failing_ = false;
  bool allocation_failed_ = false;
};

}  // namespace qv::fake
