#include "drivers/os-recovery/keelmend/keelmend.h"
#include "lib/uefi/driver.h"

extern "C" qv::Status LocalRecoveryEntry(qv::SystemTable&) {
  return qv::StartDriver<qv::keelmend::Keelmend>();
}
