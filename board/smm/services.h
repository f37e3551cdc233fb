// The services of the board's SMM driver, each in a file of its own. A new handler of messages
// takes a file (see messages.h), a line here and a line in main.cpp.
#pragma once

#include "board/install_service.h"
#include "uefi/system_table.h"

namespace qv::board {

Status StartDisk0Map();
Status StartDispatchers();
Status StartFactoryWrites();
Status StartPlatformQueries();
Status StartRecoveryMessages(SystemTable& system_table);
Status StartSettingRegistry();
Status StartSettingsDatabase();
Status StartVariableServices();
Status StartWakeServices();

}  // namespace qv::board
