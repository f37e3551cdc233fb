#include "drivers/fast-boot/swiftpath.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<fast_boot::Swiftpath>(); }
