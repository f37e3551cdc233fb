#include "drivers/platform-tables/tabrivet/table_loader.h"

#include "lib/uefi/dxe/firmware_volume.h"
#include "lib/uefi/format.h"

namespace qv::tabrivet {
namespace {

constexpr std::array<char, 6> kOemId = {'R', 'E', 'V', 'U', 'V', 'A'};
constexpr uint32_t kCreatorId = Signature("QV  ");
constexpr uint32_t kCreatorRevision = 1;

constexpr uint32_t kPsdtSignature = Signature("PSDT");

// The table in which firmware declares how it protects SMM.
struct [[gnu::packed]] Wsmt {
  static constexpr uint32_t kSignature = Signature("WSMT");
  static constexpr uint32_t kFixedCommunicationBuffers = 1;
  static constexpr uint32_t kNestedPointerProtection = 2;
  static constexpr uint32_t kSystemResourceProtection = 4;

  AcpiTableHeader header;
  uint32_t protection_flags;
};

// The fix-up writes the flags of a WSMT, which a shorter one does not have.
bool HoldsWholeTable(Bytes section, bool write_oem_fields) {
  const auto header = LoadRecord<AcpiTableHeader>(section);
  const bool needs_flags = write_oem_fields && header.signature == Wsmt::kSignature;
  const size_t shortest = needs_flags ? sizeof(Wsmt) : sizeof header;
  return header.length >= shortest && header.length <= section.size();
}

// The first four hexadecimal digits of the number, then blanks.
std::array<char, 8> OemTableId(uint32_t number) {
  const FixedText<4> digits = Format<4>(u"%04X", number);
  std::array<char, 8> id;
  id.fill(' ');
  std::transform(digits.view().begin(), digits.view().end(), id.begin(), ToAscii);
  return id;
}

void WriteOemFields(AcpiTableHeader& table, uint32_t number) {
  if (table.signature == kFacsSignature) return;
  table.oem_id = kOemId;
  // The operating system tells secondary tables apart by their table ids.
  if (table.signature == kSsdtSignature || table.signature == kPsdtSignature) return;
  table.oem_table_id = OemTableId(number);
  // The creator of a table of AML is its compiler.
  if (table.signature == kDsdtSignature) return;
  table.creator_id = kCreatorId;
  table.creator_revision = kCreatorRevision;
  if (table.signature == Wsmt::kSignature) {
    reinterpret_cast<Wsmt&>(table).protection_flags |= Wsmt::kFixedCommunicationBuffers |
                                                       Wsmt::kNestedPointerProtection |
                                                       Wsmt::kSystemResourceProtection;
  }
}

Status LoadTable(const PublishedTables& tables, MutableBytes section, const LoadOptions& options) {
  if (!HoldsWholeTable(section, options.write_oem_fields)) return Status::kInvalidParameter;
  auto& table = *reinterpret_cast<AcpiTableHeader*>(section.data());
  AcpiTableContext context;
  if (options.write_oem_fields) {
    WriteOemFields(table, options.number);
    context.oem_id = kOemId;
  }
  if (options.callback) {
    const Status verdict = options.callback(&table, &context);
    if (context.versions == kAcpiTableVersionNone) return verdict;
  }
  return tables.Install(section);
}

}  // namespace

Status LoadAcpiTablesFromFile(const PublishedTables& tables, const Guid& file,
                              const LoadOptions& options) {
  const Handle volume = TRY(OwnVolume());
  for (size_t instance = 0;; ++instance) {
    Result<PoolBytes> section = ReadFileSection(volume, file, SectionType::kRaw, instance);
    if (section.IsError()) {
      const bool past_last_section = instance > 0 && section.status() != Status::kOutOfResources;
      return past_last_section ? Status::kSuccess : section.status();
    }
    const Status status = LoadTable(tables, *section, options);
    if (status != Status::kSuccess) return status;
  }
}

}  // namespace qv::tabrivet
