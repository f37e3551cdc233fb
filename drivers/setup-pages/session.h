// What the question handlers and the configuration access share.
#pragma once

#include "lib/driver-support/driver_strings.h"

namespace qv::setup_pages {

struct Session {
  // The texts of every message box and prompt.
  DriverStrings strings;
  // A password was created, changed or removed; the next successful save makes that final.
  bool password_changed = false;
};

}  // namespace qv::setup_pages
