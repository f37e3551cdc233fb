#pragma once

#include "drivers/config-tool/request.h"

namespace qv::config_tool {

// Sets each setting of the request's text, and answers with those that failed. One that fails does
// not stop the others. The caller's current-password field is zeroed.
void ApplySettingsText(const Request& request);

}  // namespace qv::config_tool
