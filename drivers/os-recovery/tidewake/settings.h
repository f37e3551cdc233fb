// The ten settings under "\Advanced\OS Recovery", as the platform's settings registry gets them.
#pragma once

#include "lib/uefi/smm/handlers.h"

namespace qv::tidewake {

class RecoverySettings {
 public:
  // At once, if End-of-DXE has passed.
  Status RegisterAtEndOfDxe();

 private:
  static Status EFIAPI OnSmmEndOfDxeRegisterSettings(const Guid*, void*, Handle);
  Status Register();

  SmmProtocolWatch end_of_dxe_;
  Installation provider_;
};

}  // namespace qv::tidewake
