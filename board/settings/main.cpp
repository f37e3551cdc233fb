#include "board/settings/defaults.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<board::DefaultsHandler>(); }
