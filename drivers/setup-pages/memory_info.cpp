#include "drivers/setup-pages/memory_info.h"

#include "lib/uefi/dxe/smbios.h"

namespace qv::setup_pages {
namespace {

constexpr size_t kLinesPerArray = 8;
constexpr size_t kSlotsShown = 16;
constexpr AsciiText kUnknownManufacturer = "0000";

// Nothing for a device that states its size in KB: that is no memory module, and takes no slot.
std::optional<uint32_t> ModuleMegabytes(const SmbiosMemoryDevice& device) {
  if (device.size == SmbiosMemoryDevice::kSizeUnknown) return 0;
  if (device.size == SmbiosMemoryDevice::kSizeIsExtended) return uint32_t{device.extended_size};
  if ((device.size & SmbiosMemoryDevice::kSizeInKb) != 0) return std::nullopt;
  return uint32_t{device.size};
}

void ShowSlot(const InfoLines& lines, const SmbiosRecord& record, uint32_t megabytes, size_t line) {
  const auto device = record.As<SmbiosMemoryDevice>();
  lines.ShowString(SettingItem::kMemoryLocator + line, record, device.device_locator);

  const SettingItem item = SettingItem::kMemoryDevice + line;
  if (megabytes == 0) return lines.Show(item, u"Empty");
  const auto size =
      megabytes < 1024 ? Format<16>(u"%d MB", megabytes) : Format<16>(u"%d GB", megabytes / 1024);
  const AsciiText manufacturer = record.String(device.manufacturer);
  if (manufacturer.empty() || manufacturer == kUnknownManufacturer)
    return lines.Show(item, u"%s", size);
  lines.Show(item, u"%s %s", size, manufacturer);
}

// Slots are numbered in table order, afresh after each of the first two array records.
void ShowMemorySlots(const InfoLines& lines, QvCpuFlagsRecord& flags) {
  std::optional<SmbiosHandle> first_array;
  size_t arrays = 0;
  size_t slot = 0;
  for (const SmbiosRecord& record : SmbiosRecords()) {
    if (record.type() == SmbiosType::kMemoryArray &&
        arrays < std::size(flags.memory_device_count)) {
      if (arrays == 0) first_array = record.handle();
      flags.memory_device_count[arrays++] = record.As<SmbiosMemoryArray>().device_count;
      slot = 0;
    }
    if (record.type() != SmbiosType::kMemoryDevice || slot == kSlotsShown) continue;
    const auto device = record.As<SmbiosMemoryDevice>();
    if (const std::optional<uint32_t> megabytes = ModuleMegabytes(device)) {
      const size_t block = first_array == SmbiosHandle{device.array_handle} ? 0 : kLinesPerArray;
      ShowSlot(lines, record, *megabytes, block + slot++ % kLinesPerArray);
    }
  }
}

}  // namespace

// Of several records, the last one stays on the line.
void ShowMemory(const InfoLines& lines, QvCpuFlagsRecord& flags) {
  for (const SmbiosRecord& record : SmbiosRecords(SmbiosType::kMemoryArrayMappedAddress)) {
    const auto range = record.As<SmbiosMemoryArrayMappedAddress>();
    const uint32_t kilobytes = range.ending_address - range.starting_address + 1;
    lines.Show(SettingItem::kMemorySize, u"%d MB", kilobytes / 1024);
  }
  for (const SmbiosRecord& record : SmbiosRecords(SmbiosType::kMemoryDevice)) {
    const auto device = record.As<SmbiosMemoryDevice>();
    if (device.speed != 0)
      lines.Show(SettingItem::kMemorySpeed, u"%d MHz", uint16_t{device.configured_speed});
  }
  ShowMemorySlots(lines, flags);
}

}  // namespace qv::setup_pages
