// The memory through which drivers send messages to SMM. Once SMM is locked it can touch only
// reserved memory that was allocated before.
#include "board/platform/services.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/pool.h"
#include "uefi/smm_communication.h"

namespace qv::board {
namespace {

// Senders leave the first entry to the platform, and take one entry for each part of a message.
constexpr std::array<size_t, 6> kPagesPerEntry = {1, 1, 1, 1, 4, 16};

struct Region {
  SmmCommunicationRegionTable header;
  std::array<MemoryDescriptor, kPagesPerEntry.size()> entries;
};

}  // namespace

Status PublishSmmCommunicationRegion() {
  PoolPtr<Region> region = TRY(PoolPtr<Region>::Make());
  region->header = {.version = SmmCommunicationRegionTable::kVersion,
                    .entry_count = kPagesPerEntry.size(),
                    .descriptor_size = sizeof(MemoryDescriptor),
                    .reserved = 0};
  for (size_t i = 0; i < kPagesPerEntry.size(); ++i) {
    MemoryDescriptor& entry = region->entries[i];
    entry.type = MemoryType::kConventional;
    entry.page_count = kPagesPerEntry[i];
    TRY(BootServices().AllocatePages(AllocateType::kAnyPages, MemoryType::kReserved,
                                     entry.page_count, &entry.physical_start));
  }
  return BootServices().InstallConfigurationTable(&SmmCommunicationRegionTable::kGuid,
                                                  region.Release());
}

}  // namespace qv::board
