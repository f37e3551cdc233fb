// Tells the product what hardware this board has.
#include "board/hardware/records.h"
#include "board/install_service.h"
#include "lib/uefi/driver.h"
#include "qv/platform_support.h"

namespace qv::board {
namespace {

// One serial and one parallel port; no battery, TPM or management engine.
Status EFIAPI GetPlatformInfo(PlatformInfoBlock* block) {
  *block = {.legacy_ports = {1, 0, 0, 0, 1, 0}};
  return Status::kSuccess;
}

constexpr PlatformInfoProtocol kPlatformInfo{GetPlatformInfo};

}  // namespace
}  // namespace qv::board

qv::Status qv::ImageMain(SystemTable&) {
  Ignore(board::AddProcessorRecords());
  Ignore(board::AddMemoryRecords());
  return board::InstallService(board::kPlatformInfo);
}
