#include "drivers/setup-pages/processor_info.h"

#include "lib/uefi/dxe/smbios.h"
#include "lib/uefi/hardware.h"
#include "lib/uefi/variables.h"
#include "qv/platform_support.h"

namespace qv::setup_pages {
namespace {

constexpr uint32_t kMicrocodeRevisionMsr = 0x8B;
constexpr uint32_t kSignatureLeaf = 1;
constexpr uint32_t kSteppingMask = 0xF;

enum class CacheClass { kL1Data, kL1Other, kL2, kL3 };
constexpr size_t kCachesPerClass = 2;

enum class CacheLevel { k1, k2, k3 };

CacheLevel LevelOf(const SmbiosCache& cache) {
  constexpr uint16_t kLevelMask = 3;
  return static_cast<CacheLevel>(cache.configuration & kLevelMask);
}

CacheClass ClassOf(const SmbiosCache& cache) {
  if (LevelOf(cache) == CacheLevel::k3) return CacheClass::kL3;
  if (LevelOf(cache) == CacheLevel::k2) return CacheClass::kL2;
  const bool is_data =
      LevelOf(cache) == CacheLevel::k1 && cache.system_cache_type == SystemCacheType::kData;
  return is_data ? CacheClass::kL1Data : CacheClass::kL1Other;
}

// A processor record names only one L1 cache, so either half of a split one counts without that.
bool IsHalfOfSplitL1(const SmbiosCache& cache) {
  return LevelOf(cache) == CacheLevel::k1 &&
         (cache.system_cache_type == SystemCacheType::kData ||
          cache.system_cache_type == SystemCacheType::kInstruction);
}

uint32_t InstalledKilobytes(const SmbiosCache& cache) {
  constexpr uint16_t kIn64KbUnits = 0x8000;
  const uint32_t count = cache.installed_size & ~kIn64KbUnits;
  return (cache.installed_size & kIn64KbUnits) != 0 ? count * 64 : count;
}

uint32_t CacheKilobytes(CacheClass wanted, SmbiosHandle handle) {
  uint32_t kilobytes = 0;
  size_t seen = 0;
  for (const SmbiosRecord& record : SmbiosRecords(SmbiosType::kCache)) {
    const auto cache = record.As<SmbiosCache>();
    if (ClassOf(cache) != wanted || ++seen > kCachesPerClass) continue;
    if (record.handle() == handle || IsHalfOfSplitL1(cache)) kilobytes = InstalledKilobytes(cache);
  }
  return kilobytes;
}

// In the largest unit that divides it exactly.
FixedText<11> FormatCacheSize(uint32_t kilobytes) {
  constexpr std::array<Text, 3> kUnits = {u" KB", u" MB", u" GB"};
  if (kilobytes == 0) return FixedText<11>(u"0");
  uint32_t size = kilobytes;
  size_t unit = 0;
  for (; unit + 1 < kUnits.size() && size % 1024 == 0; ++unit) size /= 1024;
  return Format<11>(u"%d%s", size, kUnits[unit]);
}

void ShowCacheSizes(const InfoLines& lines, const SmbiosProcessor& processor, size_t index) {
  const uint32_t l1 = CacheKilobytes(CacheClass::kL1Data, processor.l1_cache_handle) +
                      CacheKilobytes(CacheClass::kL1Other, processor.l1_cache_handle);
  const uint32_t l2 = CacheKilobytes(CacheClass::kL2, processor.l2_cache_handle);
  const uint32_t l3 = CacheKilobytes(CacheClass::kL3, processor.l3_cache_handle);
  lines.Show(SettingItem::kCacheSize + index, u"%s / %s / %s", FormatCacheSize(l1),
             FormatCacheSize(l2), FormatCacheSize(l3));
}

// Processors that come with a management engine load the revision into the register's upper half
// when CPUID runs; in the others the whole register is the revision.
Result<uint64_t> ReadMicrocodeRevision() {
  if (TRY(GetVariableAlloc(kPlatformSupportVariable)).management_engine == 0)
    return ReadMsr(kMicrocodeRevisionMsr);
  WriteMsr(kMicrocodeRevisionMsr, 0);
  Cpuid(kSignatureLeaf);
  return ReadMsr(kMicrocodeRevisionMsr) >> 32;
}

void ShowProcessor(const InfoLines& lines, const SmbiosRecord& record, size_t index) {
  const auto processor = record.As<SmbiosProcessor>();
  lines.ShowString(SettingItem::kProcessorType + index, record, processor.version);
  lines.Show(SettingItem::kProcessorStepping + index, u"%X", processor.signature & kSteppingMask);
  lines.Show(SettingItem::kProcessorSpeed + index, u"%s MHz",
             Format<4>(u"%d", uint16_t{processor.current_speed}));
  lines.Show(SettingItem::kProcessorCores + index, u"%s", Format<2>(u"%d", processor.core_count));
  if (const Result<uint64_t> revision = ReadMicrocodeRevision())
    lines.Show(SettingItem::kMicrocodeRevision + index, u"%X", *revision);
  ShowCacheSizes(lines, processor, index);
}

}  // namespace

void ShowProcessors(const InfoLines& lines, QvCpuFlagsRecord& flags) {
  size_t index = 0;
  for (const SmbiosRecord& record : SmbiosRecords(SmbiosType::kProcessor)) {
    if (index == std::size(flags.processor_present)) break;
    flags.processor_present[index] = true;
    ShowProcessor(lines, record, index++);
  }
}

}  // namespace qv::setup_pages
