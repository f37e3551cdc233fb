#include "board/authentication/store/password_store.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<board::PasswordStore>(); }
