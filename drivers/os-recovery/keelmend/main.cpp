#include "drivers/os-recovery/keelmend/keelmend.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<keelmend::Keelmend>(); }
