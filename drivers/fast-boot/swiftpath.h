// Swiftpath decides whether this boot may skip enumeration, and if so offers the platform's boot
// manager a boot straight from the stored orders.
#pragma once

#include "lib/boot-manager/boot.h"
#include "lib/boot-manager/legacy_boot.h"
#include "lib/uefi/dxe/events.h"

namespace qv::fast_boot {

inline constexpr Guid kFastBootModuleGuid = "5C19A130-A447-4DD8-BFD4-1CA7E2210A5C"_guid;

class Swiftpath {
 public:
  Status Start();

 private:
  static void EFIAPI FastBootBootNow();

  // Each of these notifications does its work once.
  void FastBootDecide();
  void FastBootPasswordNotify();
  void FastBootSataPortNotify();
  void FastBootRecordStatus();

  Status OfferFastBoot();
  void InhibitFastPath();
  void AllowNextFastPath() const;

  OptionBooter booter_{kFastBootModuleGuid, LegacyBootHook};
  Event variables_ready_;
  Event password_store_ready_;
  Event setup_ready_;
  Event boot_order_triggered_;
  Installation service_;
  // The marker could not be installed, so the cleared fast-path bit alone keeps this boot on the
  // full path.
  bool full_path_held_by_bit_ = false;
};

}  // namespace qv::fast_boot
