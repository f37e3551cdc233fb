#include "drivers/os-recovery/tidewake/tidewake.h"
#include "lib/uefi/driver.h"

extern "C" qv::Status RecoverySettingsEntry(qv::SystemTable& system_table) {
  return qv::StartDriver<qv::tidewake::Tidewake>(system_table);
}
