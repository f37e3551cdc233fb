#include <numeric>

#include "qv/settings.h"
#include "tests/host/drivers/platform-tables/tabrivet/fixture.h"

namespace qv::tabrivet {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr char kUnpatched[] = "00 0C 0000FFFF 0C 00000100";
constexpr char kPatched[] = "00 0C 78563412 0C 40000000";

// An OperationRegion with its space, offset and length.
Blob Region(std::string_view name, std::string_view operands = kUnpatched) {
  return Join({Hex("5B 80"), Ascii(name), Hex(operands)});
}

class RegionPatchTest : public TabrivetTest {
 protected:
  Status Register(std::string_view name) {
    return service()->RegisterRegionPatch(service(), RecordIn<uint32_t>(Ascii(name)), 0x12345678,
                                          0x40);
  }
  Status Unregister(std::string_view name, uint32_t address, uint32_t length) {
    return service()->UnregisterRegionPatch(service(), RecordIn<uint32_t>(Ascii(name)), address,
                                            length);
  }
  void ReadyToBoot() { firmware.events.SignalGroup(kReadyToBootEventGroupGuid); }

  // What AML would see through the one region of the SSDT.
  MutableBytes SsdtRegion() {
    const Blob table = firmware.acpi.Find(kSsdtSignature);
    return firmware.hardware.At(RecordIn<uint32_t>(table, sizeof(AcpiTableHeader) + 8),
                                RecordIn<uint32_t>(table, sizeof(AcpiTableHeader) + 13));
  }
};

TEST_F(RegionPatchTest, TheLegacyPortRegionShowsTheEnabledPorts) {
  const std::pair<const char*, uint8_t> cases[] = {
      {"01 00 00 00 00 00", 0x02}, {"00 01 00 00 00 00", 0x04},
      {"00 00 01 00 00 00", 0x20}, {"00 00 00 01 00 00", 0x40},
      {"00 00 00 00 01 00", 0x01}, {"00 00 00 00 00 01", 0x10},
      {"FF 02 80 01 01 01", 0x77}, {"", 0x00},
  };
  for (const auto& [options, ports] : cases) {
    firmware.ReplaceMachine();
    if (*options) firmware.variables.SetData(kLegacyPortOptionsVariable, Hex(options));
    firmware.acpi.Add(Table("SSDT", Region("QVSA")));
    ASSERT_OK(firmware.Load<Tabrivet>());
    ReadyToBoot();
    const MutableBytes region = SsdtRegion();
    EXPECT_EQ(BlobAt(region.data(), region.size()), Join({{ports}, Hex("000000 E802 0000")}));
    EXPECT_EQ(firmware.memory.TypeOf(region.data()), MemoryType::kAcpiNvs);
  }
}

TEST_F(RegionPatchTest, RegistrationsAreUniqueAndWithdrawnOnlyByAnExactMatch) {
  firmware.memory.FailAllocation(1);  // No legacy-port region, so the list starts empty.
  ASSERT_OK(firmware.Load<Tabrivet>());
  EXPECT_EQ(Unregister("GONE", 0x12345678, 0x40), Status::kNotReady);
  ASSERT_OK(Register("GONE"));
  EXPECT_EQ(Register("GONE"), Status::kAlreadyStarted);
  EXPECT_EQ(Unregister("GONE", 0x12345678, 0x41), Status::kNotFound);
  EXPECT_EQ(Unregister("GONE", 0x12345679, 0x40), Status::kNotFound);
  EXPECT_EQ(Unregister("ELSE", 0x12345678, 0x40), Status::kNotFound);
  EXPECT_EQ(Unregister("GONE", 0x12345678, 0x40), Status::kSuccess);

  firmware.acpi.Add(Table("SSDT", Region("GONE")));
  ReadyToBoot();
  EXPECT_THAT(Published(), ElementsAre(Table("SSDT", Region("GONE"))));
}

TEST_F(RegionPatchTest, OnlyTheFirstRegionThatCanTakeAPatchGetsIt) {
  const Blob not_aml = Table("APIC", Region("NAME"));
  const Blob cut_short = Table("SSDT", Region("NAME", "00 0C 0000FFFF 0C 000001"));
  const Blob unfit = Join({Region("NAME", "01 0C 0000FFFF 0C 00000100"),     // In I/O space.
                           Region("NAME", "00 0B 00FF 0A 08 0C 00000100"),   // A 16-bit offset.
                           Region("NAME", "00 0C 0000FFFF 0A 08 A3A3A3")});  // An 8-bit length.
  firmware.acpi.Add(not_aml);
  firmware.acpi.Add(cut_short);
  firmware.acpi.Add(Table("DSDT", Join({unfit, Region("NAME"), Region("NAME")})));
  ASSERT_OK(firmware.Load<Tabrivet>());
  ASSERT_OK(Register("NAME"));
  ReadyToBoot();
  EXPECT_THAT(Published(),
              ElementsAre(not_aml, cut_short,
                          Table("DSDT", Join({unfit, Region("NAME", kPatched), Region("NAME")}))));
}

TEST_F(RegionPatchTest, NeighbouringTablesAreAllPatchedAndGetFreshChecksums) {
  ASSERT_OK(firmware.Load<Tabrivet>());
  for (const char* name : {"AAAA", "BBBB", "CCCC"}) {
    firmware.acpi.Add(Table("SSDT", Region(name)));
    ASSERT_OK(Register(name));
  }
  ReadyToBoot();
  EXPECT_THAT(Published(), UnorderedElementsAre(Table("SSDT", Region("AAAA", kPatched)),
                                                Table("SSDT", Region("BBBB", kPatched)),
                                                Table("SSDT", Region("CCCC", kPatched))));
  for (const Blob& table : firmware.acpi.tables()) {
    EXPECT_EQ(std::accumulate(table.begin(), table.end(), 0) % 256, 0);
  }
}

TEST_F(RegionPatchTest, ThePassFollowsTheOtherReadyToBootNotificationsAndRunsOnce) {
  struct Component {
    void OnReadyToBoot() { Ignore(register_region()); }
    std::function<Status()> register_region;
  } component{[this] { return Register("LATE"); }};

  firmware.acpi.Add(Table("SSDT", Join({Region("LATE"), Region("PAST")})));
  Event later;
  ASSERT_OK(firmware.Load<Tabrivet>());
  ASSERT_OK(
      later.JoinGroup(kReadyToBootEventGroupGuid, Bind<&Component::OnReadyToBoot>(&component)));
  ReadyToBoot();
  ASSERT_OK(Register("PAST"));
  ReadyToBoot();
  EXPECT_THAT(Published(),
              ElementsAre(Table("SSDT", Join({Region("LATE", kPatched), Region("PAST")}))));
}

TEST_F(RegionPatchTest, TheRegionIsPatchedWhicheverAllocationFails) {
  std::vector<Blob> outcomes;
  const size_t failures = firmware.FailEachAllocation({
      .arrange =
          [&] {
            firmware.acpi.Add(Table("SSDT", Region("NAME")));
            ASSERT_OK(firmware.Load<Tabrivet>());
            ASSERT_OK(Register("NAME"));
          },
      .act = [&] { ReadyToBoot(); },
      .verify =
          [&] {
            for (const Blob& table : Published()) outcomes.push_back(table);
          },
  });
  // Also the run in which the publisher cannot take the new copy: the table goes back.
  EXPECT_EQ(outcomes, std::vector(failures + 1, Table("SSDT", Region("NAME", kPatched))));
}

}  // namespace
}  // namespace qv::tabrivet
