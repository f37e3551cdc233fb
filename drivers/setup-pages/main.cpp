#include "drivers/setup-pages/panelry.h"
#include "lib/uefi/driver.h"

extern "C" qv::Status SetupDriverEntry(qv::SystemTable&) {
  return qv::StartDriver<qv::setup_pages::Panelry>();
}
