#include "drivers/presence-confirm/clearwick/clearwick.h"
#include "lib/uefi/driver.h"

extern "C" qv::Status SecurityResetEntry(qv::SystemTable&) {
  return qv::StartDriver<qv::clearwick::Clearwick>();
}
