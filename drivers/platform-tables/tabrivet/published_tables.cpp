#include "drivers/platform-tables/tabrivet/published_tables.h"

#include "lib/uefi/pool.h"
#include "lib/uefi/protocols.h"

namespace qv::tabrivet {

Result<PublishedTables> PublishedTables::Open() {
  PublishedTables tables;
  tables.sdt_ = TRY(Require<AcpiSdtProtocol>());
  tables.publisher_ = TRY(Require<AcpiTableProtocol>());
  return tables;
}

std::optional<PublishedTable> PublishedTables::At(size_t index) const {
  AcpiTableHeader* header = nullptr;
  AcpiTableVersion versions = 0;
  size_t key = 0;
  if (sdt_->GetAcpiTable(index, &header, &versions, &key).IsError()) return std::nullopt;
  const size_t length = header->length;
  return PublishedTable{header->signature, {reinterpret_cast<uint8_t*>(header), length}, key};
}

std::optional<PublishedTable> PublishedTables::Find(uint32_t signature) const {
  for (size_t index = 0; const std::optional<PublishedTable> table = At(index); ++index) {
    if (table->signature == signature) return table;
  }
  return std::nullopt;
}

Status PublishedTables::Install(Bytes table) const {
  size_t key = 0;
  return publisher_->InstallAcpiTable(publisher_, table.data(), table.size(), &key);
}

Status PublishedTables::Reinstall(const PublishedTable& table) const {
  const PoolBytes copy = TRY(PoolBytes::CopyOf(table.bytes));
  TRY(publisher_->UninstallAcpiTable(publisher_, table.key));
  const Status installed = Install(copy);
  // The publisher freed the table, whose bytes the copy still holds.
  if (installed.IsError()) Ignore(Install(copy));
  return installed;
}

}  // namespace qv::tabrivet
