#include "board/hardware/records.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/format.h"
#include "lib/uefi/hardware.h"

namespace qv::board {
namespace {

constexpr uint32_t kSignatureLeaf = 1;
constexpr uint32_t kFirstBrandLeaf = 0x80000002;
constexpr uint32_t kL1CacheLeaf = 0x80000005;
constexpr uint32_t kL2AndL3CacheLeaf = 0x80000006;

constexpr uint8_t kUnknown = 2;
constexpr uint8_t kCentralProcessor = 3;
constexpr uint8_t kPopulatedAndEnabled = 0x41;
constexpr uint16_t kCacheEnabled = 0x80;

Result<PoolText> BrandName() {
  const std::array leaves = {Cpuid(kFirstBrandLeaf), Cpuid(kFirstBrandLeaf + 1),
                             Cpuid(kFirstBrandLeaf + 2)};
  return FormatPool(u"%a", SlotText(LoadRecord<std::array<char, sizeof leaves>>(BytesOf(leaves))));
}

// To the nearest hundred, which is all that so short a measurement is good for.
uint16_t MeasureMegahertz() {
  constexpr size_t kMicroseconds = 2000;
  const uint64_t start = __builtin_ia32_rdtsc();
  Stall(kMicroseconds);
  return ((__builtin_ia32_rdtsc() - start) / kMicroseconds + 50) / 100 * 100;
}

Result<SmbiosHandle> AddCache(unsigned level, SystemCacheType type, uint16_t kilobytes) {
  return AddRecord(SmbiosCache{.configuration = static_cast<uint16_t>(kCacheEnabled | (level - 1)),
                               .maximum_size = kilobytes,
                               .installed_size = kilobytes,
                               .error_correction = kUnknown,
                               .system_cache_type = type,
                               .associativity = kUnknown});
}

}  // namespace

Status AddProcessorRecords() {
  const CpuidRegisters signature = Cpuid(kSignatureLeaf);
  const CpuidRegisters l1 = Cpuid(kL1CacheLeaf);
  const CpuidRegisters outer = Cpuid(kL2AndL3CacheLeaf);
  const uint16_t megahertz = MeasureMegahertz();
  TRY(AddCache(1, SystemCacheType::kInstruction, l1.edx >> 24));

  SmbiosStrings strings;
  const SmbiosProcessor processor{
      .socket = strings.Add(u"CPU 0"),
      .processor_type = kCentralProcessor,
      .family = kUnknown,
      .signature = signature.eax,
      .features = signature.edx,
      .version = strings.Add(BrandName()),
      .max_speed = megahertz,
      .current_speed = megahertz,
      .status = kPopulatedAndEnabled,
      .upgrade = kUnknown,
      .l1_cache_handle = TRY(AddCache(1, SystemCacheType::kData, l1.ecx >> 24)),
      .l2_cache_handle = TRY(AddCache(2, SystemCacheType::kUnified, outer.ecx >> 16)),
      .l3_cache_handle = TRY(AddCache(3, SystemCacheType::kUnified, (outer.edx >> 18) * 512)),
      .core_count = 1,
      .enabled_core_count = 1,
      .thread_count = 1,
  };
  return AddRecord(processor, strings).status();
}

}  // namespace qv::board
