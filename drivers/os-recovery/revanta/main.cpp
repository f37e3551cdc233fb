#include "drivers/os-recovery/revanta/revanta.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<revanta::Revanta>(); }
