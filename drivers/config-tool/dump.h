#pragma once

#include "drivers/config-tool/request.h"

namespace qv::config_tool {

// Writes every setting but the passwords into the request's text, and sets the text size to what
// the whole dump needs. Without pool it changes nothing.
void DumpAllSettings(const Request& request);

}  // namespace qv::config_tool
