#include "board/boot-manager/boot_manager.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<board::BootManager>(); }
