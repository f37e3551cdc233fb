#include "drivers/authentication/keyhold.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<authentication::Keyhold>(); }
