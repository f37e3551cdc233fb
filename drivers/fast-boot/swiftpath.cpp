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

Boolean EFIAPI FastBootIsActive() { return IsFastBootPath(); }

}  // namespace

// Without the decision nobody has checked that this boot may be fast.
Status Swiftpath::Start() {
  const Status watched =
      variables_ready_.WatchProtocol<VariableArchProtocol>(Bind<&Swiftpath::FastBootDecide>(this));
  if (watched.IsError()) {
    InhibitFastPath();
    return watched;
  }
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
  AllowNextFastPath();
  return Status::kSuccess;
}

// The fast-path test looks for the marker and the fast-path bit. Without the marker, a clear bit
// still keeps this boot on the full path for Sequara, the boot hooks and recovery, at the cost of a
// full path on the next start as well. Only the enumeration waits for a marker, which the
// platform's boot manager installs on its own full path.
void Swiftpath::InhibitFastPath() {
  if (InstallMarker<FastBootInhibitProtocol>().IsError()) {
    SetFastPathBit(false);
    full_path_held_by_bit_ = true;
  }
}

void Swiftpath::AllowNextFastPath() const {
  if (!full_path_held_by_bit_) SetFastPathBit(true);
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
  AllowNextFastPath();
}

void Swiftpath::FastBootBootNow() {
  Swiftpath& self = Instance<Swiftpath>();
  self.AllowNextFastPath();
  FastBootLoop(self.booter_);
  SetFastPathBit(false);
}

}  // namespace qv::fast_boot
