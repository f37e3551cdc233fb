#include "drivers/config-tool/channel.h"

#include "lib/uefi/hardware.h"
#include "lib/uefi/protocols.h"
#include "lib/uefi/smm/services.h"
#include "lib/uefi/variables.h"
#include "qv/config_channel.h"

namespace qv::config_tool {
namespace {

constexpr size_t kBufferPages = kConfigBufferSize / kPageSize;

constexpr AcpiTableHeader kOemlHeader{
    .signature = Signature("OEML"),
    .length = sizeof(OemlTable),
    .revision = 3,
    .oem_id = {'R', 'E', 'V', 'U', 'V', 'A'},
    .oem_table_id = {'E', 'D', 'K', '2', ' ', ' ', ' ', ' '},
    .oem_revision = 2,
    .creator_id = Signature("    "),
    .creator_revision = 0x01000013,
};

Status WriteAddressVariable(PhysicalAddress address) {
  TRY(Require<SmmVariableProtocol>());
  return WriteVariable(kLinuxBufferAddressVariable, address);
}

Status PublishAddress(SystemTable& system_table, PhysicalAddress address) {
  auto* acpi = LocateOutsideSmm<AcpiTableProtocol>(system_table);
  if (!acpi) return Status::kNotFound;
  const OemlTable table{kOemlHeader, static_cast<uint32_t>(address)};
  size_t key = 0;
  TRY(acpi->InstallAcpiTable(acpi, &table, sizeof table, &key));

  const Status status = WriteAddressVariable(address);
  if (status.IsError()) Ignore(acpi->UninstallAcpiTable(acpi, key));
  return status;
}

}  // namespace

Result<MutableBytes> PublishConfigBuffer(SystemTable& system_table) {
  const BootServicesTable& boot_services = *system_table.boot_services;
  PhysicalAddress address = UINT32_MAX;  // The table has only 32 bits for it.
  TRY(boot_services.AllocatePages(AllocateType::kMaxAddress, MemoryType::kReserved, kBufferPages,
                                  &address));
  if (const Status status = PublishAddress(system_table, address); status.IsError()) {
    Ignore(boot_services.FreePages(address, kBufferPages));
    return status;
  }
  const MutableBytes buffer = PhysicalMemory(address, kConfigBufferSize);
  SecureZero(buffer);
  return buffer;
}

}  // namespace qv::config_tool
