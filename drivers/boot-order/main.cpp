#include "drivers/boot-order/sequara.h"
#include "lib/uefi/driver.h"

extern "C" qv::Status BootOrderDriverEntry(qv::SystemTable&) {
  return qv::StartDriver<qv::boot_order::Sequara>();
}
