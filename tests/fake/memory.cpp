/*
 * Serves pool from malloc and pages from mmap, and records each live block in a map under its
 * start address. Both pool services share Allocate and Free; pages go through AddPages and
 * UnmapPages instead. AllocatePool, AllocateSmmPool and AllocatePages ask MayAllocate before they
 * take memory, so a countdown can make a chosen request fail, while AddPages skips it. Memory
 * freed through the services leaves a copy of its bytes in freed_, which HoldsOrHeld searches
 * together with the live blocks until PowerOn drops everything.
 */
#include "tests/fake/memory.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <cstdlib>

namespace qv::fake {
namespace {

// More than the machine has: a size taken unchecked from outside input fails as it would there.
constexpr size_t kLargestAllocation = size_t{256} << 20;

// Real firmware pads its descriptors too, to catch callers that step by sizeof.
struct PaddedDescriptor {
  // Must stay the first member: a caller that steps by the reported size reads a descriptor at the
  // start of each step.
  MemoryDescriptor descriptor;
  uint64_t padding;
};

// Pages are placed upwards from here, so that a run has the same addresses when it is repeated.
constexpr uintptr_t kFirstPages = 0x4000'0000;

// Maps one page more on either side, all without access, and then opens only the middle: two pages
// asked for are four pages mapped. The hint does not bind the kernel; MAP_32BIT is what keeps the
// result low.
uint8_t* MapLowPages(uintptr_t hint, size_t size) {
  void* mapping = mmap(reinterpret_cast<void*>(hint), size + 2 * kPageSize, PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  uint8_t* start = static_cast<uint8_t*>(mapping) + kPageSize;
  mprotect(start, size, PROT_READ | PROT_WRITE);
  return start;
}

// Takes the usable start and the size that MapLowPages was given, and adds the two guard pages
// back.
void UnmapPages(const uint8_t* start, size_t size) {
  munmap(const_cast<uint8_t*>(start) - kPageSize, size + 2 * kPageSize);
}

}  // namespace

void Memory::FailAllocation(size_t n) {
  allocations_until_failure_ = n;
  keep_failing_ = false;
  // Disarming with 0 keeps the flag, so a test can stop the failures and still ask whether one
  // happened.
  if (n != 0) allocation_failed_ = false;
}

void Memory::FailAllocationsFrom(size_t n) {
  FailAllocation(n);
  // Has to follow FailAllocation, which clears it.
  keep_failing_ = true;
}

bool Memory::MayAllocate() {
  // Zero means disarmed and is tested first, so the counter never wraps. After FailAllocation(3)
  // the calls count 3 to 2, 2 to 1 and 1 to 0; the third fails and later ones pass.
  if (allocations_until_failure_ == 0 || --allocations_until_failure_ != 0) return true;
  // Back to 1, so that the next call reaches zero again.
  if (keep_failing_) allocations_until_failure_ = 1;
  allocation_failed_ = true;
  return false;
}

void* Memory::PoolCopy(BlobView bytes) {
  void* copy = nullptr;
  if (AllocatePool(MemoryType::kBootServicesData, bytes.size(), &copy).IsError()) return nullptr;
  std::ranges::copy(bytes, static_cast<uint8_t*>(copy));
  return copy;
}

std::span<uint8_t> Memory::AddPages(MemoryType type, size_t pages, uint64_t attribute) {
  const size_t size = pages * kPageSize;
  uintptr_t hint = kFirstPages;
  if (!pages_.empty()) {
    const auto& [last, block] = *pages_.rbegin();
    // The last run ends in a guard page, so the next mapping starts one page after its bytes.
    hint = reinterpret_cast<uintptr_t>(last) + block.size + kPageSize;
  }
  uint8_t* start = MapLowPages(hint, size);
  pages_[start] = {.size = size, .type = type, .attribute = attribute};
  return {start, size};
}

MemoryType Memory::TypeOf(const void* address) const {
  const auto* byte = static_cast<const uint8_t*>(address);
  for (const Blocks* blocks : {&pool_, &pages_}) {
    for (const auto& [start, block] : *blocks) {
      if (byte >= start && byte < start + block.size) return block.type;
    }
  }
  // Also the answer for freed memory. AllocatePool and AllocatePages refuse this type, so it
  // cannot be confused with a block of theirs.
  return MemoryType::kConventional;
}

bool Memory::HoldsOrHeld(BlobView secret) const {
  for (const Blocks* blocks : {&pool_, &pages_}) {
    for (const auto& [start, block] : *blocks) {
      // Each block is searched on its own; a match that spans two blocks does not count.
      if (Contains({start, block.size}, secret)) return true;
    }
  }
  return std::ranges::any_of(freed_, [&](const Blob& bytes) { return Contains(bytes, secret); });
}

void Memory::ReportLeaks() const {
  for (const auto& [start, block] : pool_) {
    if (!block.must_be_freed) continue;
    __asan_describe_address(const_cast<uint8_t*>(start));  // Prints who allocated it.
    ReportViolation(std::to_string(block.size) + " bytes of pool were leaked");
  }
}

void Memory::PowerOn() {
  for (const auto& [start, block] : pool_) std::free(const_cast<uint8_t*>(start));
  for (const auto& [start, block] : pages_) UnmapPages(start, block.size);
  pool_.clear();
  pages_.clear();
  freed_.clear();
  FailAllocation(0);
}

Status Memory::AllocatePool(MemoryType type, size_t size, void** buffer) {
  return Allocate({size, type, false, type == MemoryType::kBootServicesData}, buffer);
}

Status Memory::FreePool(void* buffer) { return Free(buffer, false); }

Status Memory::AllocateSmmPool(MemoryType type, size_t size, void** buffer) {
  if (type != MemoryType::kRuntimeServicesData && type != MemoryType::kRuntimeServicesCode) {
    return Status::kInvalidParameter;
  }
  return Allocate({size, type, true, true}, buffer);
}

Status Memory::FreeSmmPool(void* buffer) { return Free(buffer, true); }

Status Memory::Allocate(const Block& block, void** buffer) {
  if (!buffer || block.type == MemoryType::kConventional) return Status::kInvalidParameter;
  // The countdown comes first, so an oversized request uses up a count too.
  if (!MayAllocate() || block.size > kLargestAllocation) return Status::kOutOfResources;
  *buffer = std::malloc(block.size);
  std::memset(*buffer, kPoison, block.size);
  pool_[static_cast<uint8_t*>(*buffer)] = block;
  return Status::kSuccess;
}

Status Memory::Free(void* buffer, bool in_smram) {
  auto found = pool_.find(static_cast<uint8_t*>(buffer));
  // A block given back through the other pool's service is a violation as well, and stays live.
  if (found == pool_.end() || found->second.in_smram != in_smram) {
    ReportViolation("FreePool of something that is no live block of that pool");
    return Status::kInvalidParameter;
  }
  // The copy comes before the erase and the free, which end the life of the size and of the bytes.
  freed_.push_back(BlobAt(buffer, found->second.size));
  pool_.erase(found);
  std::free(buffer);
  return Status::kSuccess;
}

Status Memory::AllocatePages(AllocateType how, MemoryType type, size_t pages,
                             PhysicalAddress* address) {
  if (!address || type == MemoryType::kConventional) return Status::kInvalidParameter;
  if (how == AllocateType::kAddress) return Status::kNotFound;
  // Comparing page counts avoids a product that could overflow.
  if (!MayAllocate() || pages == 0 || pages > kLargestAllocation / kPageSize) {
    return Status::kOutOfResources;
  }
  const std::span<uint8_t> bytes = AddPages(type, pages);
  const auto start = reinterpret_cast<PhysicalAddress>(bytes.data());
  // On input the address is the highest one allowed for the last byte: 0x1000 bytes at 0x40001000
  // still fit a limit of 0x40001FFF.
  if (how == AllocateType::kMaxAddress && start + bytes.size() - 1 > *address) {
    (void)FreePages(start, pages);
    return Status::kOutOfResources;
  }
  std::memset(bytes.data(), kPoison, bytes.size());
  *address = start;
  return Status::kSuccess;
}

Status Memory::FreePages(PhysicalAddress address, size_t pages) {
  auto found = pages_.find(reinterpret_cast<uint8_t*>(address));
  // Only a whole run can be freed, with the page count it was allocated with.
  if (found == pages_.end() || found->second.size != pages * kPageSize) {
    ReportViolation("FreePages of something that AllocatePages did not give");
    return Status::kNotFound;
  }
  freed_.push_back(BlobAt(found->first, found->second.size));
  UnmapPages(found->first, found->second.size);
  pages_.erase(found);
  return Status::kSuccess;
}

Status Memory::GetMemoryMap(size_t* size, MemoryDescriptor* map, size_t* key,
                            size_t* descriptor_size, uint32_t* descriptor_version) {
  std::vector<PaddedDescriptor> entries;
  for (const auto& [start, block] : pages_) {
    entries.push_back({{.type = block.type,
                        .physical_start = reinterpret_cast<PhysicalAddress>(start),
                        .page_count = block.size / kPageSize,
                        .attribute = block.attribute}});
  }
  // These three are filled in whatever CopyOut answers, so a caller that only asks for the size
  // gets them too.
  if (key) *key = entries.size();
  if (descriptor_size) *descriptor_size = sizeof(PaddedDescriptor);
  if (descriptor_version) *descriptor_version = 1;
  return CopyOut(BlobAt(entries.data(), entries.size() * sizeof(PaddedDescriptor)), size, map);
}

}  // namespace qv::fake
