#include "drivers/boot-order/configuration_check.h"

#include "drivers/boot-order/order_rules.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/stored_order.h"
#include "lib/uefi/protocols.h"
#include "lib/uefi/variables.h"
#include "qv/fast_boot.h"

namespace qv::boot_order {
namespace {

bool MayBootLegacy() {
  const Result<SecurityOptionsRecord> security = GetVariableAlloc(kSecurityOptionsVariable);
  return !security || security->legacy_boot_available;
}

bool IsEnabledButEmpty(const BootOrderRecord& record) {
  return record.list_enabled && record.count == 0;
}

// Setup leaves a new order in the positions, for the full path to apply.
bool IsInPositionOrder(BootOrderRecord record) {
  return IsValidOrder(record) && !SortBootOrderRecord(record);
}

bool IsConfigurationSettled() {
  const Result<BootOrderRecord> legacy = GetVariableAlloc(kLegacyBootOrderVariable);
  const Result<BootOrderRecord> uefi = GetVariableAlloc(kUefiBootOrderVariable);
  const Result<OptionOrder> boot_order = ReadOrderVariable(OptionType::kBoot);
  if (!legacy || !uefi || !boot_order) return false;
  if (!VariableExists(u"BootOrder", kGlobalVariableGuid)) return false;
  if (VariableExists(kBootNextVariable.name, kBootNextVariable.vendor)) return false;
  if (IsEnabledButEmpty(*uefi) || (IsEnabledButEmpty(*legacy) && MayBootLegacy())) return false;
  if (!IsInPositionOrder(*uefi) || !IsInPositionOrder(*legacy)) return false;
  return std::ranges::all_of(*boot_order, [&](OptionNumber number) {
    return FindSlot(*uefi, number) || FindSlot(*legacy, number);
  });
}

}  // namespace

void CheckBootConfigurationChanged() {
  if (!IsConfigurationSettled()) Ignore(InstallMarker<FastBootInhibitProtocol>());
}

}  // namespace qv::boot_order
