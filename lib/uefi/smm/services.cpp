#include "lib/uefi/smm/services.h"

#include <algorithm>
#include <array>
#include <span>

#include "lib/uefi/hardware.h"

namespace qv {
namespace {

constexpr size_t kMaxSmramRanges = 16;

// A processor that has just been added takes its first SMI here. A chipset may guard this range as
// SMRAM, yet the platform lists it only as reserved memory.
constexpr SmramDescriptor kDefaultSmbaseRange{.cpu_start = 0x30000, .physical_size = 0x20000};

SmmSystemTable* attached_table;
std::array<SmramDescriptor, kMaxSmramRanges> smram_ranges;
size_t smram_range_count;
uint64_t address_space_size;

uint64_t AddressSpaceSize() {
  constexpr uint32_t kHighestExtendedLeaf = 0x80000000;
  constexpr uint32_t kAddressSizesLeaf = 0x80000008;
  constexpr uint8_t kBitsWithoutThatLeaf = 36;
  constexpr uint8_t kMostBitsMapped = 48;
  const bool has_leaf = Cpuid(kHighestExtendedLeaf).eax >= kAddressSizesLeaf;
  const uint8_t bits = has_leaf ? Cpuid(kAddressSizesLeaf).eax : kBitsWithoutThatLeaf;
  return uint64_t{1} << std::min(bits, kMostBitsMapped);
}

}  // namespace

Status AttachSmm(SystemTable& system_table) {
  const auto* base = LocateOutsideSmm<SmmBase2Protocol>(system_table);
  const auto* access = LocateOutsideSmm<SmmAccess2Protocol>(system_table);
  if (!base || !access) return Status::kNotFound;
  TRY(base->GetSmstLocation(base, &attached_table));

  size_t size = sizeof smram_ranges;
  TRY(access->GetCapabilities(access, &size, smram_ranges.data()));
  smram_range_count = size / sizeof(SmramDescriptor);
  address_space_size = AddressSpaceSize();
  return Status::kSuccess;
}

SmmSystemTable& Smm() { return *attached_table; }

bool IsOutsideSmram(PhysicalAddress address, uint64_t size) {
  if (address >= address_space_size || size > address_space_size - address) return false;
  const auto overlaps = [&](const SmramDescriptor& smram) {
    return address < smram.cpu_start + smram.physical_size && smram.cpu_start < address + size;
  };
  return !overlaps(kDefaultSmbaseRange) &&
         std::ranges::none_of(std::span(smram_ranges).first(smram_range_count), overlaps);
}

}  // namespace qv
