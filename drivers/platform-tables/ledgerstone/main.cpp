#include "drivers/platform-tables/ledgerstone/ledgerstone.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<ledgerstone::Ledgerstone>(); }
