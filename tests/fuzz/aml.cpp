// ACPI tables, loaded from the flash and then patched. Each piece of the input is a section of the
// flash file.
#include "drivers/platform-tables/tabrivet/region_patches.h"
#include "drivers/platform-tables/tabrivet/table_loader.h"
#include "tests/fuzz/harness.h"

namespace qv::fuzz {
namespace {

using namespace tabrivet;

constexpr Guid kTableFile = "11111111-2222-3333-4444-555555555555"_guid;
constexpr RegionPatch kPatches[] = {{Signature("AAAA"), 0x12345678, 0x40},
                                    {Signature("BBBB"), 0x9ABCDEF0, 0x80}};

Blob Table(std::string_view signature, const Blob& body) {
  const AcpiTableHeader header{.signature = RecordIn<uint32_t>(Ascii(signature)),
                               .length = static_cast<uint32_t>(sizeof header + body.size())};
  return Join({BlobOf(header), body});
}

// OperationRegion (name, SystemMemory, address, length)
Blob Region(RegionPatch region) {
  return Join({Hex("5B 80"), BlobOf(region.name), Hex("00 0C"), BlobOf(region.address), Hex("0C"),
               BlobOf(region.length)});
}

// Patches the first region of that name in the table, if it has one.
bool Patch(Blob& table, RegionPatch patch) {
  // Region writes 2 opcode bytes, 4 of name and 2 more before the address, hence 8; the 4 address
  // bytes and a prefix put the length at 13.
  constexpr size_t kAddressAt = 8, kLengthAt = 13;
  const auto signature = RecordIn<uint32_t>(table);
  if (signature != kDsdtSignature && signature != kSsdtSignature) return false;
  const Blob patched = Region(patch);
  // A whole region, 17 bytes, has to fit, so reading both operands stays inside the table.
  for (size_t at = 0; at + patched.size() <= table.size(); ++at) {
    if (table[at] != patched[0]) continue;
    // Rebuilding the region from the operands found here makes the comparison depend only on the
    // name and the fixed bytes, whatever the address and length are.
    const Blob region = Region({patch.name, RecordIn<uint32_t>(table, at + kAddressAt),
                                RecordIn<uint32_t>(table, at + kLengthAt)});
    if (!std::equal(region.begin(), region.end(), &table[at])) continue;
    std::ranges::copy(patched, &table[at]);
    return true;
  }
  return false;
}

std::vector<Blob> WithoutChecksums(std::vector<Blob> tables) {
  // Patch leaves the checksum as it was, so it cannot be compared. The call to at() needs the
  // table to reach as far as that field.
  for (Blob& table : tables) table.at(offsetof(AcpiTableHeader, checksum)) = 0;
  return tables;
}

}  // namespace

Corpus Seeds() {
  // Both operands differ from those in kPatches, so a patch that is applied shows.
  const Blob first = Region({kPatches[0].name, 0xFFFF0000, 1});
  const Blob second = Region({kPatches[1].name, 0xFFFF0000, 1});
  // The address takes two bytes and the length one, so Patch, which expects four-byte operands,
  // passes over this region to the later AAAA.
  const Blob narrow = Join({Hex("5B 80"), Ascii("AAAA"), Hex("00 0B 00FF 0A 08")});
  return {
      {"two-tables", Pieces({Table("DSDT", Join({first, first})), Table("SSDT", second)})},
      {"narrow-operands", Table("SSDT", Join({narrow, second, first}))},
      {"region-cut-short", Table("SSDT", Blob(first.begin(), first.end() - 1))},
      {"no-aml", Pieces({Table("APIC", first), Table("WSMT", Blob(4)), Table("FACS", Blob(28))})}};
}

void Run(Firmware& firmware, const Blob& input) {
  for (const Blob& section : Split(input)) {
    firmware.flash.AddSection(kTableFile, SectionType::kRaw, section);
  }
  const PublishedTables tables = *PublishedTables::Open();
  Ignore(LoadAcpiTablesFromFile(tables, kTableFile, {.write_oem_fields = true}));

  // One at a time, since regions that overlap make the outcome depend on the order.
  for (const RegionPatch& patch : kPatches) {
    // Taken anew for each patch, so the second expectation includes the first patch's changes.
    std::vector<Blob> expected = firmware.acpi.tables();
    // The search stops at the first table that Patch changes, so one region at most is altered
    // across the tables.
    std::ranges::any_of(expected, [&](Blob& table) { return Patch(table, patch); });
    RegionPatches patches;
    Ignore(patches.Register(patch));
    patches.ApplyTo(tables);
    Check(std::ranges::is_permutation(WithoutChecksums(firmware.acpi.tables()),
                                      WithoutChecksums(expected)),
          "a patch changes the operands of its first region, and nothing else");
  }
}

}  // namespace qv::fuzz
