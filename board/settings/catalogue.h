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

// The variable keeps the attributes that it has.
Status StoreSetting(const Setting& setting, Bytes value);

// Creates the variables that are missing, at the cost of a single read on every later start.
Status CreateSettingsOnFirstStart();

// Nothing boots without the boot settings and the switches of both boot orders, and the OS can
// delete, cut off or overwrite them. What is lost in that way gets its factory value again.
Status RestoreLostBootSettings();

// Setup can neither create a variable nor make one longer, and the OS may have deleted or cut any.
// One failure does not stop the rest.
Status CompleteSettings();

}  // namespace qv::board
