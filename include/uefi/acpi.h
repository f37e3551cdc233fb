// ACPI tables and the protocols that publish and list them.
#pragma once

#include "uefi/base.h"

namespace qv {

inline constexpr uint32_t kDsdtSignature = Signature("DSDT");
inline constexpr uint32_t kSsdtSignature = Signature("SSDT");
inline constexpr uint32_t kFacsSignature = Signature("FACS");

// The start of every table but the FACS, which shares only the first two fields.
struct [[gnu::packed]] AcpiTableHeader {
  uint32_t signature;
  uint32_t length;  // Of the whole table.
  uint8_t revision;
  uint8_t checksum;  // Makes the bytes of the table sum to zero.
  std::array<char, 6> oem_id;
  std::array<char, 8> oem_table_id;
  uint32_t oem_revision;
  uint32_t creator_id;
  uint32_t creator_revision;
};
static_assert(sizeof(AcpiTableHeader) == 36);

// The start of the firmware ACPI control structure.
struct [[gnu::packed]] FacsHeader {
  uint32_t signature;
  uint32_t length;
  uint32_t hardware_signature;
};

struct AcpiTableProtocol {
  static constexpr Guid kGuid = "FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C"_guid;
  // Publishes a copy of the table, with its checksum set.
  Status(EFIAPI* InstallAcpiTable)(AcpiTableProtocol* self, const void* table, size_t size,
                                   size_t* key);
  Status(EFIAPI* UninstallAcpiTable)(AcpiTableProtocol* self, size_t key);
};

// A set of bits, one for each ACPI version whose root table lists a table.
using AcpiTableVersion = uint32_t;
inline constexpr AcpiTableVersion kAcpiTableVersionNone = 1;

struct AcpiSdtProtocol {
  static constexpr Guid kGuid = "EB97088E-CFDF-49C6-BE4B-D906A5B20E86"_guid;
  AcpiTableVersion acpi_version;
  // Hands out the published table itself; kNotFound past the last one.
  Status(EFIAPI* GetAcpiTable)(size_t index, AcpiTableHeader** table, AcpiTableVersion* version,
                               size_t* key);
};

}  // namespace qv
