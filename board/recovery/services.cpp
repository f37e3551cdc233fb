// What a recovery needs from the board at every boot.
#include "board/install_service.h"
#include "board/provisioning/provisioning.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/variables.h"
#include "qv/fast_boot.h"
#include "qv/recovery.h"

qv::Status qv::ImageMain(SystemTable&) {
  // The fast path connects one disk, and the recovery image may be on another.
  if (GetVariableAlloc(kOsRecoveryNeededVariable).ValueOr(false)) {
    Ignore(InstallMarker<FastBootInhibitProtocol>());
  }
  return board::InstallService(board::kProvisioning);
}
