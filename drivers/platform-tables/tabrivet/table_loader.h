// ACPI tables that are stored as the raw sections of a firmware file.
#pragma once

#include "drivers/platform-tables/tabrivet/published_tables.h"
#include "qv/acpi_patch.h"

namespace qv::tabrivet {

struct LoadOptions {
  bool write_oem_fields;
  uint32_t number;  // Becomes the OEM table id.
  AcpiTableCallback callback;
};

// Installs the tables of a file in this image's own volume, up to the first one that fails. A
// section that does not hold a whole table is kInvalidParameter.
Status LoadAcpiTablesFromFile(const PublishedTables& tables, const Guid& file,
                              const LoadOptions& options);

}  // namespace qv::tabrivet
