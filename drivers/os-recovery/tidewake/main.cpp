#include "drivers/os-recovery/tidewake/tidewake.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable& system_table) {
  return StartDriver<tidewake::Tidewake>(system_table);
}
