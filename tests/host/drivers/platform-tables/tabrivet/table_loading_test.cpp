#include "tests/host/drivers/platform-tables/tabrivet/fixture.h"

namespace qv::tabrivet {
namespace {

using testing::ElementsAre;

constexpr Guid kFile = "11111111-2222-3333-4444-555555555555"_guid;

class TableLoadingTest : public TabrivetTest {
 protected:
  void StartWith(const std::vector<Blob>& sections) {
    firmware.ReplaceMachine();
    for (const Blob& section : sections) {
      firmware.flash.AddSection(kFile, SectionType::kRaw, section);
    }
    ASSERT_OK(firmware.Load<Tabrivet>());
  }

  Status Load(bool oem_fields, uint32_t number = 0x1A, AcpiTableCallback callback = nullptr) {
    return service()->LoadAcpiTables(service(), &kFile, oem_fields, number, callback);
  }
};

TEST_F(TableLoadingTest, EachKindOfTableGetsItsOwnOemFields) {
  const struct {
    const char* signature;
    uint32_t number;
    const char* ids;
    const char* creator;
    const char* rest = "09000000 10000000";
  } cases[] = {
      {"APIC", 0x1A, "REVUVA001A    ", "QV  ", "01000000 10000000"},
      {"APIC", 0xABCDEF, "REVUVAABCD    ", "QV  ", "01000000 10000000"},
      {"WSMT", 0x1A, "REVUVA001A    ", "QV  ", "01000000 17000000"},
      {"DSDT", 0x1A, "REVUVA001A    ", "comp"},
      {"SSDT", 0x1A, "REVUVAtable-id", "comp"},
      {"PSDT", 0x1A, "REVUVAtable-id", "comp"},
      {"FACS", 0x1A, "oem-idtable-id", "comp"},
  };
  for (const auto& table : cases) {
    StartWith({Table(table.signature, Hex("10000000"))});
    ASSERT_OK(Load(true, table.number));
    EXPECT_THAT(Published(),
                ElementsAre(Join({Ascii(table.signature), Hex("28000000 02 00"), Ascii(table.ids),
                                  Hex("07000000"), Ascii(table.creator), Hex(table.rest)})))
        << table.signature;
  }
}

TEST_F(TableLoadingTest, WithoutOemFieldsEverySectionIsInstalledUnchanged) {
  // Only the fix-up needs the protection flags of a WSMT.
  const std::vector<Blob> tables = {Table("APIC"), Table("WSMT", Blob(4)), Table("WSMT"),
                                    Table("WSMT", Blob(3)), Table("SSDT")};
  StartWith(tables);
  EXPECT_EQ(Load(false), Status::kSuccess);
  EXPECT_EQ(Published(), tables);
}

TEST_F(TableLoadingTest, ReportsAMissingFileAndAFailedInstallation) {
  StartWith({});
  EXPECT_EQ(Load(true), Status::kNotFound);
  EXPECT_EQ(service()->LoadAcpiTables(service(), nullptr, true, 0, nullptr),
            Status::kInvalidParameter);

  StartWith({Table("APIC")});
  firmware.acpi.install_status = Status::kAccessDenied;
  EXPECT_EQ(Load(true), Status::kAccessDenied);
}

TEST_F(TableLoadingTest, ASectionWithoutAWholeTableEndsTheLoadingUnseen) {
  const Blob whole = Table("APIC", Blob(8));
  Blob understated = whole;
  understated[offsetof(AcpiTableHeader, length)] = sizeof(AcpiTableHeader) - 1;
  const AcpiTableCallback only_the_first = [](AcpiTableHeader* table, AcpiTableContext*) EFIAPI {
    EXPECT_TRUE(table->signature == kSsdtSignature);
    return Status::kSuccess;
  };
  for (const Blob& broken : {BlobAt(whole.data(), 3), BlobAt(whole.data(), 35),
                             BlobAt(whole.data(), whole.size() - 1), understated, Table("WSMT")}) {
    StartWith({Table("SSDT"), broken, Table("HPET")});
    EXPECT_EQ(Load(true, 0, only_the_first), Status::kInvalidParameter);
    EXPECT_EQ(Published().size(), 1);
  }
}

// Edits APIC and fails in vain, drops HPET, and ends the loading at MCFG.
Status EFIAPI ChoosyCallback(AcpiTableHeader* table, AcpiTableContext* context) {
  EXPECT_EQ(BlobAt(context, 10), Join({Hex("0E000000"), Ascii("REVUVA")}));
  EXPECT_EQ(BlobOf(table->oem_id), Ascii("REVUVA"));
  if (table->signature == Signature("APIC")) {
    table->revision = 5;
    return Status::kDeviceError;
  }
  context->versions = kAcpiTableVersionNone;
  return table->signature == Signature("HPET") ? Status::kSuccess : Status::kAborted;
}

TEST_F(TableLoadingTest, TheCallbackMayEditDropOrStop) {
  StartWith({Table("HPET"), Table("APIC"), Table("MCFG"), Table("APIC")});
  EXPECT_EQ(Load(true, 0, ChoosyCallback), Status::kAborted);
  ASSERT_EQ(Published().size(), 1);
  EXPECT_EQ(RecordIn<AcpiTableHeader>(firmware.acpi.Find(Signature("APIC"))).revision, 5);
}

TEST_F(TableLoadingTest, ALackOfMemoryIsNotTakenForTheEndOfTheFile) {
  Status status{};
  const size_t failures = firmware.FailEachAllocation({
      .arrange =
          [&] {
            StartWith({Table("APIC"), Table("HPET")});
          },
      .act = [&] { status = Load(true); },
      .verify = [&] { EXPECT_EQ(status.IsError(), Published().size() < 2); },
  });
  EXPECT_GE(failures, 2);
}

}  // namespace
}  // namespace qv::tabrivet
