// The platform's one service for loading ACPI tables and for placing their memory regions.
#pragma once

#include "uefi/acpi.h"

namespace qv {

struct AcpiTableContext {
  static constexpr AcpiTableVersion kVersions1To3 = 0x0E;
  // A callback sets it to kAcpiTableVersionNone to keep the table from being installed.
  AcpiTableVersion versions = kVersions1To3;
  std::array<char, 6> oem_id{};  // Zero unless the OEM fields were written.
};

// Sees each table just before it is installed, and may change it in place. Its status counts only
// when it keeps the table from being installed: anything but success then ends the loading.
using AcpiTableCallback = Status(EFIAPI*)(AcpiTableHeader* table, AcpiTableContext* context);

struct AcpiTablePatchProtocol {
  static constexpr Guid kGuid = "2251CA8F-02B4-49F3-AD67-524EDCB3D5BB"_guid;
  // Installs each raw section of a firmware file as a table. With `write_oem_fields` the tables get
  // the system's OEM id, and `number` as their OEM table id. `callback` may be null.
  Status(EFIAPI* LoadAcpiTables)(AcpiTablePatchProtocol* self, const Guid* file,
                                 Boolean write_oem_fields, uint32_t number,
                                 AcpiTableCallback callback);
  // At ready-to-boot, the first SystemMemory OperationRegion of that name gets the address and the
  // length. Its AML must hold both as 32-bit constants. A name can be registered only once.
  Status(EFIAPI* RegisterRegionPatch)(AcpiTablePatchProtocol* self, uint32_t name, uint32_t address,
                                      uint32_t length);
  Status(EFIAPI* UnregisterRegionPatch)(AcpiTablePatchProtocol* self, uint32_t name,
                                        uint32_t address, uint32_t length);
};

}  // namespace qv
