// The ACPI tables that the operating system will find.
#pragma once

#include "lib/uefi/bytes.h"
#include "lib/uefi/result.h"
#include "uefi/acpi.h"

namespace qv::tabrivet {

struct PublishedTable {
  uint32_t signature;
  MutableBytes bytes;  // The published table itself, not a copy.
  size_t key;
};

class PublishedTables {
 public:
  // kNotFound without the ACPI SDT or the ACPI Table protocol.
  static Result<PublishedTables> Open();

  // Nothing past the last table.
  std::optional<PublishedTable> At(size_t index) const;
  std::optional<PublishedTable> Find(uint32_t signature) const;

  Status Install(Bytes table) const;

  // Publishes anew a table that was changed in place, which gives it a fresh checksum. This ends
  // the life of `table` and may change the index of every other one. A table that the publisher
  // does not take again is put back as it stands, since there may be only one DSDT or FACS and so
  // the old one must go first.
  Status Reinstall(const PublishedTable& table) const;

 private:
  AcpiSdtProtocol* sdt_ = nullptr;
  AcpiTableProtocol* publisher_ = nullptr;
};

}  // namespace qv::tabrivet
