#include "tests/fake/acpi.h"

#include <numeric>

#include "tests/fake/memory.h"
#include "tests/fake/protocols.h"

namespace qv::fake {
namespace {

constexpr AcpiTableVersion kEveryVersion = 0x3E;

}  // namespace

size_t Acpi::Add(Blob table) {
  tables_[++last_key_] = std::move(table);
  return last_key_;
}

std::vector<Blob> Acpi::tables() const {
  std::vector<Blob> all;
  for (const auto& [key, table] : tables_) all.push_back(table);
  return all;
}

Blob Acpi::Find(uint32_t signature) const {
  for (const auto& [key, table] : tables_) {
    if (RecordIn<uint32_t>(table) == signature) return table;
  }
  return {};
}

void Acpi::PowerOn() {
  tables_.clear();
  install_status = Status::kSuccess;
  table_protocol_ = {.InstallAcpiTable = kMember<&Acpi::InstallAcpiTable>,
                     .UninstallAcpiTable = kMember<&Acpi::UninstallAcpiTable>};
  sdt_protocol_ = {.acpi_version = kEveryVersion, .GetAcpiTable = kService<&Acpi::GetAcpiTable>};
  Protocols::Get().Install(&sdt_protocol_, Protocols::Get().Install(&table_protocol_));
}

Status Acpi::InstallAcpiTable(const void* table, size_t size, size_t* key) {
  if (!table || !key || size < sizeof(AcpiTableHeader)) return Status::kInvalidParameter;
  Blob copy = BlobAt(table, size);
  const auto header = RecordIn<AcpiTableHeader>(copy);
  if (header.length != size) return Status::kInvalidParameter;
  if (install_status.IsError()) return install_status;
  if (!Memory::Get().MayAllocate()) return Status::kOutOfResources;
  if (header.signature != kFacsSignature) {
    copy[offsetof(AcpiTableHeader, checksum)] -= std::accumulate(copy.begin(), copy.end(), 0);
  }
  *key = Add(std::move(copy));
  return Status::kSuccess;
}

Status Acpi::UninstallAcpiTable(size_t key) {
  return tables_.erase(key) != 0 ? Status::kSuccess : Status::kNotFound;
}

Status Acpi::GetAcpiTable(size_t index, AcpiTableHeader** table, AcpiTableVersion* version,
                          size_t* key) {
  if (index >= tables_.size()) return Status::kNotFound;
  auto& [found_key, bytes] = *std::next(tables_.begin(), static_cast<ptrdiff_t>(index));
  *table = reinterpret_cast<AcpiTableHeader*>(bytes.data());
  *version = kEveryVersion;
  *key = found_key;
  return Status::kSuccess;
}

}  // namespace qv::fake
