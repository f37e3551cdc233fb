// Clearwick forwards requests for default settings to SMM, and has a person at the keyboard confirm
// a reset of the security settings that the OS asked for.
#pragma once

#include "lib/uefi/dxe/events.h"

namespace qv::clearwick {

class Clearwick {
 public:
  Status Start();

 private:
  void SecurityResetRequestNotify();

  Event setup_ready_;
  Installation setup_defaults_;
};

}  // namespace qv::clearwick
