#include "lib/boot-manager/eligibility.h"

#include "lib/boot-manager/path_match.h"
#include "lib/boot-manager/stored_order.h"
#include "lib/uefi/variables.h"
#include "qv/bbs_layout.h"
#include "qv/boot_devices.h"

namespace qv {
namespace {

Result<OrderRecords> ReadOrderRecords() {
  OrderRecords records{};
  records.legacy = TRY(GetVariableAlloc(kLegacyBootOrderVariable));
  records.uefi = TRY(GetVariableAlloc(kUefiBootOrderVariable));
  records.settings = TRY(GetVariableAlloc(kBootOptionsVariable));
  return records;
}

}  // namespace

const OrderRecords* OrderRecordCache::LoadOrderRecords() {
  if (!records_) {
    const Result<OrderRecords> records = ReadOrderRecords();
    if (!records) return nullptr;
    records_ = *records;
  }
  return &*records_;
}

const OrderRecords* OrderRecordCache::ReloadOrderRecords() {
  records_.reset();
  return LoadOrderRecords();
}

Result<BootOrderRecord> OrderRecordCache::FirstLegacyOrder() {
  if (!first_legacy_order_) first_legacy_order_ = TRY(GetVariableAlloc(kLegacyBootOrderVariable));
  return *first_legacy_order_;
}

bool IsUsbBootOption(const LoadOptionRecord& option) {
  if (!option.IsLegacy()) return HasUsbNode(option.file_path) || HasUsbClassNode(option.file_path);
  const std::optional<uint16_t> index = BbsIndexOf(option);
  return index && kBbsUsbStorageIndexes.Contains(*index);
}

bool IsRemovableNonUsbOption(const LoadOptionRecord& option) {
  return option.flags.category == kRemovableCategory && !IsUsbBootOption(option) &&
         !IsAnyNetworkOption(option);
}

bool IsOptionPermitted(const LoadOptionRecord& option, const OrderRecords* records) {
  if (IsAnyNetworkOption(option)) return true;
  if (IsUsbBootOption(option)) return records && records->settings.usb_storage_boot;
  if (IsRemovableNonUsbOption(option)) return records && records->settings.cd_rom_boot;
  return true;
}

bool IsOptionDisabledInRecord(const LoadOptionRecord& option, const OrderRecords* records) {
  if (!records || !option.number) return false;
  const BootOrderRecord& order = records->Order(option.kind());
  const std::optional<size_t> slot = FindSlot(order, *option.number);
  return slot && !order.enabled[*slot];
}

bool IsOptionEligible(const LoadOptionRecord& option, const OrderRecords* records) {
  const bool is_application = (option.attributes & kLoadOptionCategoryApp) != 0;
  const bool list_enabled = records && records->Order(option.kind()).list_enabled;
  return (is_application || list_enabled) && !IsOptionDisabledInRecord(option, records) &&
         IsOptionPermitted(option, records) && !option.flags.disabled_by_user;
}

}  // namespace qv
