#include "drivers/fast-boot/swiftpath.h"
#include "lib/uefi/driver.h"

extern "C" qv::Status FastBootEntry(qv::SystemTable&) {
  return qv::StartDriver<qv::fast_boot::Swiftpath>();
}
