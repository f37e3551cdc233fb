// Does what no SMM driver may: it keeps two ways back to the boot services.
#include "lib/uefi/driver.h"

namespace {

qv::SystemTable* volatile kept_table;
volatile decltype(qv::BootServicesTable::Stall) kept_service;

}  // namespace

qv::Status qv::ImageMain(SystemTable& system_table) {
  kept_table = &system_table;
  kept_service = system_table.boot_services->Stall;
  return Status::kSuccess;
}
