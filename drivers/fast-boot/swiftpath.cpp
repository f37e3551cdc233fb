#include "drivers/fast-boot/swiftpath.h"

#include "drivers/fast-boot/boot_loop.h"
#include "drivers/fast-boot/conditions.h"
#include "drivers/fast-boot/sata_port.h"
#include "lib/boot-manager/fast_path.h"
#include "lib/driver-support/cmos.h"
#include "lib/driver-support/password_store.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/variables.h"
#include "qv/fast_boot.h"
#include "qv/setup_front_end.h"
#include "uefi/dxe_services.h"

namespace qv::fast_boot {
namespace {

void InhibitFastPath() { Ignore(InstallMarker<FastBootInhibitProtocol>()); }

Boolean EFIAPI FastBootIsActive() { return IsFastBootPath(); }

}  // namespace

Status Swiftpath::Start() {
  Ignore(
      variables_ready_.WatchProtocol<VariableArchProtocol>(Bind<&Swiftpath::FastBootDecide>(this)));
  variables_ready_.Signal();
  return Status::kSuccess;
}

void Swiftpath::FastBootDecide() {
  if (!IsInstalled<VariableArchProtocol>()) return;
  variables_ready_.Close();

  if (!AreFastBootConditionsMet()) InhibitFastPath();
  if (IsFastBootPath()) Ignore(OfferFastBoot());

  if (IsInstalled<BootOrderTriggerProtocol>()) {
    FastBootRecordStatus();
  } else {
    Ignore(boot_order_triggered_.WatchProtocol<BootOrderTriggerProtocol>(
        Bind<&Swiftpath::FastBootRecordStatus>(this)));
  }
}

Status Swiftpath::OfferFastBoot() {
  // A power-on password that cannot be looked for must not be missed.
  if (password_store_ready_
          .WatchProtocol<PasswordStoreProtocol>(Bind<&Swiftpath::FastBootPasswordNotify>(this))
          .IsError()) {
    InhibitFastPath();
  }
  password_store_ready_.Signal();

  static constexpr FastBootProtocol kService{FastBootBootNow, FastBootIsActive};
  TRY(service_.Install(&kService));
  Ignore(setup_ready_.WatchProtocol<SetupReadyProtocol>(
      Bind<&Swiftpath::FastBootSataPortNotify>(this)));
  SetFastPathBit(true);
  return Status::kSuccess;
}

void Swiftpath::FastBootPasswordNotify() {
  if (!IsInstalled<PasswordStoreProtocol>()) return;
  password_store_ready_.Close();
  if (IsUserRecordSet(kPowerOnPasswordName)) InhibitFastPath();
}

void Swiftpath::FastBootSataPortNotify() {
  setup_ready_.Close();
  if (IsFastBootPath()) PublishBootSataPort();
}

// A boot that gets this far leaves the orders settled, so the next one may be fast.
void Swiftpath::FastBootRecordStatus() {
  boot_order_triggered_.Close();
  Ignore(WriteVariable(kFastBootStatusVariable, IsFastBootPath()));
  SetFastPathBit(true);
}

void Swiftpath::FastBootBootNow() {
  SetFastPathBit(true);
  FastBootLoop(Instance<Swiftpath>().booter_);
  SetFastPathBit(false);
}

}  // namespace qv::fast_boot
