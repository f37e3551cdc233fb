#include "drivers/boot-order/sequara.h"

#include "drivers/boot-order/configuration_check.h"
#include "drivers/boot-order/list_questions.h"
#include "drivers/boot-order/merge.h"
#include "drivers/boot-order/published_texts.h"
#include "drivers/boot-order/strings.h"
#include "lib/boot-manager/bbs.h"
#include "lib/boot-manager/fast_path.h"
#include "lib/boot-manager/legacy_refresh.h"
#include "lib/boot-manager/refresh.h"
#include "lib/uefi/driver.h"

namespace qv::boot_order {
namespace {

constexpr Guid kBootOrderStringsPackageList = "982ECA04-0492-4AF0-9C6E-354A3BEAC9FF"_guid;

// Nothing is enumerated or written: what the last full path stored is published again.
void RunFastPath() {
  Ignore(ReplayMarshalString(OptionKind::kUefi));
  if (IsInstalled<LegacySupportProtocol>()) Ignore(ReplayMarshalString(OptionKind::kLegacy));
  Ignore(ReplayDisk0Map(OptionKind::kLegacy));
  Ignore(ReplayDisk0Map(OptionKind::kUefi));
  Ignore(SignalNamedEvent<UefiBootOrderReadyEvent>());
  Ignore(SignalNamedEvent<LegacyBootOrderReadyEvent>());
}

}  // namespace

Sequara::Sequara() : strings_(kBootOrderStringsPackageList, strings::kPackages) {}

Status Sequara::Start() {
  Ignore(RegisterListQuestions());
  CheckBootConfigurationChanged();
  if (IsInstalled<BootOrderTriggerProtocol>()) {
    ProcessBootOrders();
  } else {
    Ignore(on_trigger_.WatchProtocol<BootOrderTriggerProtocol>(
        Bind<&Sequara::ProcessBootOrders>(this)));
  }
  Ignore(protected_variables_.PublishProtectedVariables());
  Ignore(boot_names_installation_.Install(&kBootNameList));
  return Status::kSuccess;
}

void Sequara::ProcessBootOrders() {
  if (IsFastBootPath()) {
    RunFastPath();
  } else {
    RunFullPath();
  }
}

// Those who wait for an order hear that it is as ready as it will get, however its build went.
void Sequara::RunFullPath() {
  Ignore(strings_.Add());
  if (!std::exchange(options_refreshed_, true)) Ignore(RefreshAllBootOptions(LegacyRefreshHook));

  Ignore(BuildUefiBootOrder());
  Ignore(SignalNamedEvent<UefiBootOrderReadyEvent>());
  Ignore(uefi_list_.WatchFrontEnd());

  Ignore(BuildLegacyBootOrder());
  Ignore(SignalNamedEvent<LegacyBootOrderReadyEvent>());
  Ignore(legacy_list_.WatchFrontEnd());
}

Status Sequara::BuildUefiBootOrder() {
  Ignore(MergeDuplicateUefiOptions());
  return uefi_order_.Build();
}

Status Sequara::BuildLegacyBootOrder() {
  if (!IsInstalled<PlatformBootListProtocol>()) return Status::kNotFound;
  // BootOrder keeps the UEFI order that this boot has just settled, also when it failed to be
  // stored: the stored one would bring back an order that the OS has changed, for good.
  return legacy_order_.Build(TRY(GetBbsTable()), uefi_order_.settled());
}

Status Sequara::BootNameListAdd(const char16_t* name, size_t capacity) {
  return Instance<Sequara>().boot_names_.Add(name, capacity);
}

Boolean Sequara::BootNameListContains(const char16_t* name) {
  return Instance<Sequara>().boot_names_.Contains(name);
}

}  // namespace qv::boot_order
