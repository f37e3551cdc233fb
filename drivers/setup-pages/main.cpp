#include "drivers/setup-pages/panelry.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<setup_pages::Panelry>(); }
