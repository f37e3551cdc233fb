#include "board/dialogs/dialogs.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<board::Dialogs>(); }
