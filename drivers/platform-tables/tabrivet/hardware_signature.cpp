#include "drivers/platform-tables/tabrivet/hardware_signature.h"

#include "lib/ifr/form_sets.h"
#include "lib/uefi/dxe/smbios.h"
#include "lib/uefi/variables.h"

namespace qv::tabrivet {
namespace {

constexpr uint32_t kCrcStart = 0xFFFFFFFF;

// The table of the CRC-32 of IEEE 802.3.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
  constexpr uint32_t kReflectedPolynomial = 0xEDB88320;
  std::array<uint32_t, 256> table{};
  for (uint32_t byte = 0; byte < table.size(); ++byte) {
    uint32_t entry = byte;
    for (int bit = 0; bit < 8; ++bit) entry = entry >> 1 ^ (entry & 1 ? kReflectedPolynomial : 0);
    table[byte] = entry;
  }
  return table;
}();

// Each update starts from the complemented result of the one before, so several updates do not give
// the CRC-32 of all their data. Hibernated systems hold signatures that were made this way.
void Crc32Update(Bytes data, uint32_t& crc) {
  if (data.empty()) return;
  for (const uint8_t byte : data) crc = kCrcTable[static_cast<uint8_t>(byte ^ crc)] ^ crc >> 8;
  crc = ~crc;
}

// A variable that is larger than its varstore is not the one that the form edits.
Result<PoolBytes> ReadStoredValue(const ifr::Varstore& varstore) {
  PoolBytes value = TRY(PoolBytes::Allocate(varstore.size()));
  value.Truncate(TRY(ReadVariable(varstore.name, varstore.vendor, value)));
  return value;
}

}  // namespace

uint32_t ComputeHardwareSignature() {
  uint32_t crc = kCrcStart;
  for (const ifr::Varstore& varstore : ifr::CollectFormSets().ValueOr({})) {
    Crc32Update(ReadStoredValue(varstore).ValueOr({}), crc);
  }
  if (const std::optional<SmbiosRecord> record = FirstSmbiosRecord(SmbiosType::kBiosInformation)) {
    const auto bios = record->As<SmbiosBiosInformation>();
    Crc32Update(BytesOf(bios.major_release), crc);
    Crc32Update(BytesOf(bios.minor_release), crc);
  }
  return crc;
}

}  // namespace qv::tabrivet
