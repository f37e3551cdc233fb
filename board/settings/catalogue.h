// The stored settings of the board and their factory values. The setup forms say which there are.
#pragma once

#include "lib/ifr/varstores.h"
#include "uefi/variable.h"

namespace qv::board {

struct Setting : ifr::Varstore {
  enum class Kind {
    kGeneral,
    kSecurity,
    kRecovery,  // OS recovery has defaults of its own, and sees to them.
    kIdentity,  // Belongs to this one machine, so that no set of defaults touches it.
  };

  Kind kind;
};

// Every variable behind the forms but the flags that last for one boot, always in the same order.
Result<PoolVector<Setting>> ListSettings();

// Setup can change a variable but not create it.
Status CreateMissingSettings();
// The same, at the cost of a single read on every later start.
Status CreateSettingsOnFirstStart();

// Nothing boots without the boot settings and the switches of both boot orders, and the OS can
// delete, cut off or overwrite them. What is lost in that way gets its factory value again.
Status RestoreLostBootSettings();

}  // namespace qv::board
