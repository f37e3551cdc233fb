// The OS's end of the settings channel. Every failure is thrown as a std::runtime_error.
#pragma once

#include <string>

#include "qv/config_channel.h"

namespace qv::settings_client {

struct Request {
  ConfigCommand command = ConfigCommand::kDump;
  std::u16string text;  // Without the byte-order mark.
  std::u16string current_password;
  std::u16string new_password;
};

// The answer, without its byte-order mark and its NUL.
std::u16string Send(const Request& request);

}  // namespace qv::settings_client
