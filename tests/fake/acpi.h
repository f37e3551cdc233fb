// The ACPI Table and SDT protocols.
#pragma once

#include <map>
#include <vector>

#include "tests/fake/blob.h"
#include "tests/fake/component.h"
#include "uefi/acpi.h"

namespace qv::fake {

class Acpi : public Component<Acpi> {
 public:
  // Publishes a table of the test's as it is, and returns its key.
  size_t Add(Blob table);
  // In the order of their installation, so a reinstalled table comes last.
  std::vector<Blob> tables() const;
  // The first table with the signature; empty without one.
  Blob Find(uint32_t signature) const;

  void PowerOn();

  Status install_status = Status::kSuccess;

 private:
  Status InstallAcpiTable(const void* table, size_t size, size_t* key);
  Status UninstallAcpiTable(size_t key);
  Status GetAcpiTable(size_t index, AcpiTableHeader** table, AcpiTableVersion* version,
                      size_t* key);

  AcpiTableProtocol table_protocol_{};
  AcpiSdtProtocol sdt_protocol_{};
  std::map<size_t, Blob> tables_;
  size_t last_key_ = 0;
};

}  // namespace qv::fake
