#pragma once

#include "drivers/platform-tables/tabrivet/tabrivet.h"
#include "tests/fake/test.h"

namespace qv::tabrivet {

using namespace fake;

// A table as its compiler left it.
inline Blob Table(std::string_view signature, const Blob& body = {}) {
  const uint32_t length = sizeof(AcpiTableHeader) + body.size();
  return Join({Ascii(signature), BlobOf(length), Hex("02 00"), Ascii("oem-idtable-id"),
               Hex("07000000"), Ascii("comp"), Hex("09000000"), body});
}

// The publisher sets the checksum, so comparisons leave it out.
inline Blob WithoutChecksum(Blob table) {
  table.at(offsetof(AcpiTableHeader, checksum)) = 0;
  return table;
}

class TabrivetTest : public FirmwareTest {
 protected:
  AcpiTablePatchProtocol* service() { return firmware.protocols.Find<AcpiTablePatchProtocol>(); }

  std::vector<Blob> Published() const {
    std::vector<Blob> tables = firmware.acpi.tables();
    for (Blob& table : tables) table = WithoutChecksum(table);
    return tables;
  }
};

}  // namespace qv::tabrivet
