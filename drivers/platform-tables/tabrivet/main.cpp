#include "drivers/platform-tables/tabrivet/tabrivet.h"
#include "lib/uefi/driver.h"

extern "C" qv::Status AcpiPatchEntry(qv::SystemTable&) {
  return qv::StartDriver<qv::tabrivet::Tabrivet>();
}
