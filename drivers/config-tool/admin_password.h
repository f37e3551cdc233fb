#pragma once

#include "drivers/config-tool/request.h"

namespace qv::config_tool {

// Has the settings database change the administrator password, and zeroes the caller's two fields.
// A request with an encoded password is left as it is, without an answer.
void SetAdminPassword(const Request& request);

}  // namespace qv::config_tool
