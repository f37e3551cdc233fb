#include "drivers/popup-dialog/parleywell.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<popup_dialog::Parleywell>(); }
