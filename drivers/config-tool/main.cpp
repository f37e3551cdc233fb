#include "drivers/config-tool/quillgate.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable& system_table) {
  return StartDriver<config_tool::Quillgate>(system_table);
}
