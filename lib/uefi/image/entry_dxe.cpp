#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/image/constructors.h"

extern "C" qv::Status EFIAPI ImageEntry(qv::Handle image, qv::SystemTable* system_table) {
  qv::AttachSystemTable(image, *system_table);
  qv::RunConstructors();
  return qv::ImageMain(*system_table);
}
