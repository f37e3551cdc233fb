#include "drivers/boot-order/sequara.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<boot_order::Sequara>(); }
