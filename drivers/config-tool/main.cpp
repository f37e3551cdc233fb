#include "drivers/config-tool/quillgate.h"
#include "lib/uefi/driver.h"

extern "C" qv::Status ConfigServiceEntry(qv::SystemTable& system_table) {
  return qv::StartDriver<qv::config_tool::Quillgate>(system_table);
}
