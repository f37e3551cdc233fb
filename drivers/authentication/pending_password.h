// A password that the OS has asked for, and that the person at the machine accepts or rejects.
#pragma once

#include "lib/driver-support/driver_strings.h"
#include "qv/authentication.h"

namespace qv::authentication {

// Makes a pending request the power-on password, or discards it, as the question in `table` is
// answered.
Status SettlePendingPassword(const PasswordAuthProtocol& table);

// Keyhold's own form of that question.
Result<bool> AskToAcceptPassword(const DriverStrings& texts, const UserRecord& request);

}  // namespace qv::authentication
