// Keelmend finds a recovery image on a local disk and boots it.
#pragma once

#include "lib/boot-manager/boot.h"
#include "lib/uefi/protocols.h"

namespace qv::keelmend {

inline constexpr Guid kLocalRecoveryModuleGuid = "8E3A5D17-C462-4B09-A1F8-6D27B94C0E53"_guid;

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
