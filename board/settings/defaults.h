#pragma once

#include "lib/uefi/smm/handlers.h"

namespace qv::board {

// Carries out the requests to save or apply defaults. Whoever sends one has asked the user already,
// so no credential is checked, and they are refused once the OS runs.
class DefaultsHandler {
 public:
  Status Start();

 private:
  SmiHandler handler_;
};

}  // namespace qv::board
