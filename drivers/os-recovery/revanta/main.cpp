#include "drivers/os-recovery/revanta/revanta.h"
#include "lib/uefi/driver.h"

extern "C" qv::Status OsRecoveryEntry(qv::SystemTable&) {
  return qv::StartDriver<qv::revanta::Revanta>();
}
