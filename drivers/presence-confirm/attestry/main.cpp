#include "drivers/presence-confirm/attestry/attestry.h"
#include "lib/uefi/driver.h"

extern "C" qv::Status PpiRequestEntry(qv::SystemTable&) {
  return qv::StartDriver<qv::attestry::Attestry>();
}
