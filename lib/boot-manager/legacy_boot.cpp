#include "lib/boot-manager/legacy_boot.h"

#include "lib/boot-manager/bbs.h"
#include "lib/boot-manager/el_torito.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/stored_order.h"
#include "lib/uefi/protocols.h"

namespace qv {
namespace {

bool IsAllowedBySettings(const BbsEntry& entry, size_t index, const OrderRecords* records) {
  if (kBbsUsbStorageIndexes.Contains(index)) {
    return records && records->settings.usb_storage_boot &&
           (index != kBbsUsbCdRomIndex || IsElToritoBootable(entry, DriveBus::kUsb));
  }
  if (entry.device_type == BbsDeviceType::kCdRom) {
    return records && records->settings.cd_rom_boot && IsElToritoBootable(entry, DriveBus::kSata);
  }
  return true;
}

// An entry that the stored order does not know is enabled.
Result<bool> IsLegacyEntryEnabled(size_t index, const BootOrderRecord& order) {
  for (size_t slot = 0; slot < EntryCount(order); ++slot) {
    const auto option = TRY(IfAvailable(ReadBootOptionByNumber(order.option[slot])));
    if (option && BbsIndexOf(*option) == index) return bool{order.enabled[slot]};
  }
  return true;
}

// Leaves each boot device either without a priority or refused. An optical drive is looked at even
// when the BIOS has written it off, as a disc may have gone in since.
Status MarkBootDevices(std::span<BbsEntry> table, OrderRecordCache& cache) {
  const OrderRecords* records = cache.LoadOrderRecords();
  const auto order = TRY(IfAvailable(cache.FirstLegacyOrder())).value_or(BootOrderRecord{});
  for (size_t index = 0; index < table.size(); ++index) {
    BbsEntry& entry = table[index];
    if (!IsBootDevice(entry) && entry.device_type != BbsDeviceType::kCdRom) continue;
    const bool allowed =
        IsAllowedBySettings(entry, index, records) && TRY(IsLegacyEntryEnabled(index, order));
    entry.boot_priority = allowed ? kBbsUnprioritized : kBbsDoNotBootFrom;
  }
  return Status::kSuccess;
}

// Hands out the priorities 0, 1, 2... An entry keeps the first one that it gets, however many
// options name it.
class PriorityRanking {
 public:
  PriorityRanking(std::span<BbsEntry> table, std::span<const LoadOptionRecord> options)
      : table_(table), options_(options) {}

  // Null when the option names no entry that is waiting for a priority.
  BbsEntry* UnrankedEntryOf(const LoadOptionRecord& option) const {
    const std::optional<uint16_t> index = BbsIndexOf(option);
    if (!index || *index >= table_.size()) return nullptr;
    return table_[*index].boot_priority == kBbsUnprioritized ? &table_[*index] : nullptr;
  }

  // The leader's device, and straight after it the others of its platform category.
  void PrioritizeLegacyGroup(const LoadOptionRecord& leader) {
    if (!Prioritize(leader) || !IsAdoptedOption(leader)) return;
    for (const LoadOptionRecord& option : options_) {
      if (IsAdoptedOption(option) && option.flags.platform_key == leader.flags.platform_key) {
        Prioritize(option);
      }
    }
  }

 private:
  bool Prioritize(const LoadOptionRecord& option) {
    BbsEntry* entry = UnrankedEntryOf(option);
    if (entry) entry->boot_priority = next_priority_++;
    return entry != nullptr;
  }

  std::span<BbsEntry> table_;
  std::span<const LoadOptionRecord> options_;
  uint16_t next_priority_ = 0;
};

Status SetLegacyBootPriorities(const LoadOptionRecord& chosen, OrderRecordCache& cache) {
  const std::span<BbsEntry> table = TRY(GetBbsTable());
  TRY(MarkBootDevices(table, cache));
  const LoadOptions options = TRY(ReadReadableLoadOptions());
  if (options.empty()) return Status::kNotFound;

  PriorityRanking ranking(table, options);
  const BbsEntry* entry = ranking.UnrankedEntryOf(chosen);
  if (!entry || BbsDeviceTypeOf(chosen) != BbsDeviceType{entry->device_type}) {
    return Status::kNotFound;
  }
  ranking.PrioritizeLegacyGroup(chosen);
  for (const LoadOptionRecord& option : options) ranking.PrioritizeLegacyGroup(option);
  return Status::kSuccess;
}

}  // namespace

Status LegacyBootHook(const LoadOptionRecord& option, OrderRecordCache& cache) {
  auto* bios = Locate<LegacyBiosProtocol>();
  if (!bios) return Status::kUnsupported;
  TRY(SetLegacyBootPriorities(option, cache));
  return bios->LegacyBoot(bios, option.file_path.get(),
                          static_cast<uint32_t>(option.optional_data.size()),
                          option.optional_data.data());
}

}  // namespace qv
