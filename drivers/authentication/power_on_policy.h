// What the administrator has decided about the power-on password.
#pragma once

#include "qv/settings.h"

namespace qv::authentication {

// kNoChange when the setting cannot be read.
PowerOnPasswordPolicy ReadPowerOnPasswordPolicy();

// The network has woken the machine, and the policy lets such a start go by without a question.
bool IsUnattendedLanWake();

}  // namespace qv::authentication
