#include "board/legacy/legacy_bios.h"
#include "board/legacy/legacy_region.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) {
  Ignore(StartDriver<board::LegacyBios>());
  Ignore(board::StartLegacyRegion());
  return Status::kSuccess;
}
