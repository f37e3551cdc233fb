#include "board/boot-devices/boot_list.h"
#include "board/boot-devices/network_boot.h"
#include "lib/uefi/driver.h"

qv::Status qv::ImageMain(SystemTable&) {
  TRY(StartDriver<board::BootList>());
  Ignore(board::StartNetworkBootPreparation());
  return Status::kSuccess;
}
