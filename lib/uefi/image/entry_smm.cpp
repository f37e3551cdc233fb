#include "lib/uefi/driver.h"
#include "lib/uefi/image/constructors.h"
#include "lib/uefi/smm/services.h"

extern "C" qv::Status EFIAPI ImageEntry(qv::Handle, qv::SystemTable* system_table) {
  TRY(qv::AttachSmm(*system_table));
  qv::RunConstructors();
  return qv::ImageMain(*system_table);
}
