// The defaults of QvZor and of the two request variables.
#pragma once

#include "lib/uefi/protocols.h"

namespace qv::tidewake {

class VariableDefaults {
 public:
  // Hands them to the platform's registry, and installs the protocol that forwards to it.
  Status Register();

 private:
  Installation forwarder_;
};

}  // namespace qv::tidewake
