// Publishes the board's own ACPI table through the product's table service.
#include "lib/uefi/driver.h"
#include "lib/uefi/protocols.h"
#include "qv/acpi_patch.h"

namespace qv::board {
namespace {

constexpr Guid kTablesFileGuid = "0D3E8B14-6A27-4C95-B1F0-7E49A2C5D836"_guid;
constexpr uint32_t kBoardNumber = 0x0035;

Status LoadTables() {
  auto* service = TRY(Require<AcpiTablePatchProtocol>());
  return service->LoadAcpiTables(service, &kTablesFileGuid, /*write_oem_fields=*/true, kBoardNumber,
                                 /*callback=*/nullptr);
}

}  // namespace
}  // namespace qv::board

qv::Status qv::ImageMain(SystemTable&) { return board::LoadTables(); }
