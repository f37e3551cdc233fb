/*
 * Checks how a boot compares the memory reserved per type with the memory used, and stores larger
 * or smaller reserves for the next start. PowerOn supplies both lists, the reserves as a HOB and
 * the usage as a configuration table, and switches on the two platform settings that allow storing
 * and resetting. The result is read from the variable, which outlives the power cycles within a
 * test.
 */
#include "qv/token_spaces.h"
#include "tests/host/lib/boot-manager/booting/fixture.h"

namespace qv::fake {
namespace {

using Words = std::vector<uint32_t>;

constexpr Guid kGuid = "4C19049F-4137-4DD3-9C10-8B97A83FFDFA"_guid;
constexpr char16_t kName[] = u"MemoryTypeInformation";

Blob BytesOfWords(const Words& words) { return BlobAt(words.data(), words.size() * 4); }

class MemoryTypesTest : public BootingTest {
 protected:
  // Both are pairs of a type and its pages.
  void PowerOn(const Words& reserved, Words used, BootMode mode = BootMode::kFullConfiguration) {
    firmware.PowerCycle();
    devices.Install();
    // Kept in a member because the table is given a bare pointer to the data, which must stay
    // valid during the boot.
    used_ = std::move(used);
    firmware.tables.Set(kGuid, used_.data());
    firmware.tables.SetBootMode(mode);
    firmware.tables.AddHob(kGuid, BytesOfWords(reserved));
    firmware.pcds.Set<bool>(0x1EF, true);
    firmware.pcds.Set<bool>({kBootPcdTokenSpaceGuid, 2}, true);
  }

  std::optional<ResetType> ResetByBooting() {
    return ResetBy([&] { return BootPath(LoaderPath()); });
  }
  Blob Stored() { return firmware.variables.Data(kName, kGuid); }

 private:
  Words used_;
};

TEST_F(MemoryTypesTest, ReservesGrowAtOnceButShrinkOnlyWithDefaultSettings) {
  const Words reserved{0, 100, 5, 10, 6, 0, 9, 4, 10, 60, 3, 1, 15, 0};
  const Words used{10, 40, 9, 0, 6, 2, 5, 12, 0, 50, 15, 0};

  PowerOn(reserved, used);
  EXPECT_EQ(ResetByBooting(), std::nullopt);
  // Type 5 used 12 of 10 and gets 12 + 12 / 4 = 15. Type 6 used 2 of 0; a quarter more, rounded
  // down, would leave 2, but 4 is stored. Type 3 has no usage entry and keeps its 1. Pairs are
  // matched by type, not by position, and type 15 ends the list.
  EXPECT_EQ(Stored(), BytesOfWords({0, 100, 5, 15, 6, 4, 9, 4, 10, 60, 3, 1, 15, 0}));
  EXPECT_EQ(firmware.variables.Find(kName, kGuid)->attributes, 3);

  PowerOn(reserved, used, BootMode::kDefaultSettings);
  EXPECT_EQ(ResetByBooting(), std::nullopt);
  // Type 0 used 50 of 100 and drops to 50 + 12 = 62. Type 10 keeps 60, which is just one and a
  // half times the 40 it used, so it is not yet too large.
  EXPECT_EQ(Stored(), BytesOfWords({0, 62, 5, 15, 6, 4, 9, 0, 10, 60, 3, 1, 15, 0}));
}

TEST_F(MemoryTypesTest, OnlyAChangeOfStoredValuesThatWasWrittenResetsTheMachine) {
  firmware.variables.Set(kName, kGuid, Hex("00"), kPersistentPreBoot);
  // Usage equals the reserve, so nothing is written and the odd stored byte stays as it is.
  PowerOn({5, 10, 15, 0}, {5, 10, 15, 0});
  EXPECT_EQ(ResetByBooting(), std::nullopt);
  EXPECT_THAT(Stored(), IsBytes("00"));

  PowerOn({5, 10, 15, 0}, {5, 20, 15, 0});
  firmware.variables.FailWritesOf(kName);
  EXPECT_EQ(ResetByBooting(), std::nullopt);

  PowerOn({5, 10, 15, 0}, {5, 20, 15, 0});
  firmware.pcds.Set<bool>({kBootPcdTokenSpaceGuid, 2}, false);
  EXPECT_EQ(ResetByBooting(), std::nullopt);

  // 40 instead of 20, because 20 works out at 25 as in the cases before and might change nothing.
  // 40 gives 40 + 10 = 50, a real change.
  PowerOn({5, 10, 15, 0}, {5, 40, 15, 0});
  EXPECT_EQ(ResetByBooting(), ResetType::kCold);
  EXPECT_EQ(Stored(), BytesOfWords({5, 50, 15, 0}));
}

TEST_F(MemoryTypesTest, NothingIsStoredInRecoveryForAnApplicationOrWithoutThePlatformsLeave) {
  PowerOn({5, 10, 15, 0}, {5, 20, 15, 0}, BootMode::kRecovery);
  EXPECT_OK(BootPath(LoaderPath()));

  PowerOn({5, 10, 15, 0}, {5, 20, 15, 0});
  // 0x101 is an active option (1) in the application category (0x100).
  EXPECT_OK(Boot({.description = u"App", .path = LoaderPath(), .attributes = 0x101}));
  firmware.pcds.Set<bool>(0x1EF, false);
  EXPECT_OK(BootPath(LoaderPath()));
  // One check covers all three boots, since the variable would have survived the power cycles.
  EXPECT_FALSE(firmware.variables.Has(kName, kGuid));
}

TEST_F(MemoryTypesTest, ArraysWithoutAnEndAreNotOverrun) {
  Words used;
  for (int i = 0; i < 15; ++i) used.insert(used.end(), {5, 20});
  // Without spare capacity, a read past the last pair leaves the allocation, where a memory
  // checker can see it. Moving the vector into PowerOn keeps that same buffer.
  used.shrink_to_fit();
  PowerOn({6, 10, 5, 10}, std::move(used));
  EXPECT_OK(BootPath(LoaderPath()));
  // Type 6 matches no pair, so the search for it runs through all 15 and has to stop there. Type 5
  // used 20 of 10 and becomes 25.
  EXPECT_EQ(Stored(), BytesOfWords({6, 10, 5, 25}));
}

}  // namespace
}  // namespace qv::fake
