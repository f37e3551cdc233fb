#include "drivers/authentication/keyhold.h"
#include "lib/uefi/driver.h"

extern "C" qv::Status PasswordAuthEntry(qv::SystemTable&) {
  return qv::StartDriver<qv::authentication::Keyhold>();
}
