#include "drivers/event-log/chronwell.h"
#include "lib/uefi/driver.h"

extern "C" qv::Status EventLogEntry(qv::SystemTable&) {
  return qv::StartDriver<qv::event_log::Chronwell>();
}
