// Revanta starts an OS recovery: for a caller, for a request that the OS has left behind, or after
// a boot failure.
#pragma once

#include "drivers/os-recovery/revanta/strings.h"
#include "lib/driver-support/driver_strings.h"
#include "lib/uefi/dxe/events.h"
#include "qv/recovery.h"

namespace qv::revanta {

inline constexpr Guid kOsRecoveryUiPackageListGuid = "09F004D3-38F7-4DFE-AFA2-EF2DEE284130"_guid;

class Revanta {
 public:
  // Never fails: what was set up before a step that does stays in service.
  Status Start();

 private:
  static Status EFIAPI StartRecovery(RecoveryType type, const RecoveryToken* token);

  Status OfferRecovery();
  Status ApplySettings(const QvZorRecord& settings);

  void KeepRecoveryToken();
  // These two run once in a boot.
  void OnReadyToBootCheckRequest();
  void OnBootFailure();

  DriverStrings texts_{kOsRecoveryUiPackageListGuid, strings::kPackages};
  // Zeros until SMM has handed it out.
  RecoveryToken token_{};
  Event end_of_dxe_;
  Event legacy_boot_;
  Event ready_to_boot_;
  Installation service_;
};

}  // namespace qv::revanta
