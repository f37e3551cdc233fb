// Tabrivet loads ACPI tables for other components, places their memory regions at ready-to-boot,
// and writes the FACS hardware signature.
#pragma once

#include "drivers/platform-tables/tabrivet/legacy_port_region.h"
#include "drivers/platform-tables/tabrivet/published_tables.h"
#include "drivers/platform-tables/tabrivet/region_patches.h"
#include "lib/uefi/dxe/events.h"
#include "qv/acpi_patch.h"

namespace qv::tabrivet {

class Tabrivet {
 public:
  Status Start();

 private:
  static Status EFIAPI LoadAcpiTables(AcpiTablePatchProtocol* self, const Guid* file,
                                      Boolean write_oem_fields, uint32_t number,
                                      AcpiTableCallback callback);
  static Status EFIAPI RegisterRegionPatch(AcpiTablePatchProtocol* self, uint32_t name,
                                           uint32_t address, uint32_t length);
  static Status EFIAPI UnregisterRegionPatch(AcpiTablePatchProtocol* self, uint32_t name,
                                             uint32_t address, uint32_t length);

  Status PublishLegacyPortRegion();
  void OnReadyToBootTriggerRegionPatch();
  void ApplyRegionPatches();
  void UpdateFacsHardwareSignature();

  static constexpr AcpiTablePatchProtocol kService{LoadAcpiTables, RegisterRegionPatch,
                                                   UnregisterRegionPatch};

  PublishedTables tables_;
  RegionPatches patches_;
  LegacyPortRegion legacy_ports_;
  Installation service_;
  Event ready_to_boot_;
  Event patch_trigger_;
  Event end_of_dxe_;
};

}  // namespace qv::tabrivet
