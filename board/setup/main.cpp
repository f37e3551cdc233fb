#include "board/setup/front_end.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<board::FrontEnd>(); }
