#include "drivers/platform-tables/ledgerstone/ledgerstone.h"
#include "lib/uefi/driver.h"

extern "C" qv::Status SmbiosFactoryEntry(qv::SystemTable&) {
  return qv::StartDriver<qv::ledgerstone::Ledgerstone>();
}
