// Keelmend finds a recovery image on a local disk and boots it.
#pragma once

#include "lib/boot-manager/boot.h"
#include "lib/uefi/protocols.h"

namespace qv::keelmend {

inline constexpr Guid kLocalRecoveryModuleGuid = "B7D2397D-65BA-459C-A592-F1496B217177"_guid;

class Keelmend {
 public:
  Status Start();

 private:
  static Status EFIAPI BootLocalRecovery();

  // Both return only when the boot did not take place, or the loader returned.
  Status BootFoundRecovery();
  Status BootRecoveryBcd(Handle volume);

  Status BootLoader(Handle volume, CText path, Bytes optional_data = {});

  // It has no legacy boot hook: an armed mailbox is left for the legacy BIOS to act on.
  OptionBooter booter_{kLocalRecoveryModuleGuid};
  Installation service_;
};

}  // namespace qv::keelmend
