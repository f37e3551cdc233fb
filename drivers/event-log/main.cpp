#include "drivers/event-log/chronwell.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<event_log::Chronwell>(); }
