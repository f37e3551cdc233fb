#include "drivers/platform-tables/tabrivet/tabrivet.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<tabrivet::Tabrivet>(); }
