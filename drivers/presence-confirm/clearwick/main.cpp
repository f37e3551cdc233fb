#include "drivers/presence-confirm/clearwick/clearwick.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<clearwick::Clearwick>(); }
