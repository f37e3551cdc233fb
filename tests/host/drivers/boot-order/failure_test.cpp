// Merging and adopting an OS's loader, and what must survive when writes, power or memory fail.
#include "tests/host/drivers/boot-order/fixture.h"

namespace qv::boot_order {
namespace {

class FailureTest : public SequaraTest {
 protected:
  // The loader has taken over its disk as 0. The OS has registered it again as 8, and wants it
  // next.
  void ArrangeMerge() {
    NewMachine();
    loader_path =
        Join({AddOsDisk(0).partitions.front().ShortPath(kLoaderFile), FilePath(u"\\initrd")});
    Boot();
    SetBootOption(0, {u"OS", loader_path, Hex("01"), kDeviceTakenOver});
    SetBootBackup(0, AutoCreated(u"SSD0 ", SataPath(0), kFixed));
    SetBootOption(5, Plain(5));
    SetBootOption(8, {u"OS", loader_path, Hex("02")});
    SetBootOrder({8, 5, 0});
    firmware.variables.Set(kBootNextVariable, 8);
    PowerOn();
  }

  // The OS has registered its loader by a full path, on the disk of a category.
  void ArrangeAdoption() {
    NewMachine();
    AddCategory(1, SataPath(0));
    const Drive& disk = AddOsDisk(0);
    Boot();
    loader_path = Path(disk.path, disk.partitions.front().ShortPath(kLoaderFile));
    SetBootOption(8, {u"OS", loader_path, Hex("02")});
    SetBootOrder({8, 1});
    firmware.variables.Set(kBootNextVariable, 8);
    PowerOn();
  }

  bool IsLoader(const std::optional<StoredOption>& option) const {
    return option && option->path == loader_path && option->optional_data == Hex("02") &&
           option->attributes == 1;
  }

  void ExpectLoaderToSurviveEachWrite(const std::function<void()>& arrange) {
    const auto is_listed = [&] {
      return std::ranges::any_of(ListedBootOptions(),
                                 [&](auto& option) { return IsLoader(option); });
    };
    const Scenario scenario{
        arrange, [&] { RunFullPath(); },
        [&] {
          EXPECT_TRUE(is_listed());
          EXPECT_TRUE(IsLoader(BootOption(firmware.variables.Value(kBootNextVariable).value())));
          Settle();
          EXPECT_TRUE(is_listed()) << "some boots later";
        }};
    EXPECT_GT(firmware.CutPowerAtEachWrite(scenario), 3);
    EXPECT_GT(firmware.FailEachWrite(scenario), 3);
  }

  void PowerOnWith(const std::list<StoredVariable>& variables) {
    firmware.variables.EraseAll();
    for (const auto& [name, vendor, attributes, data] : variables) {
      firmware.variables.Set(name, vendor, data, attributes);
    }
    PowerOn();
  }

  // The boot that applies a user's new order, which is followed by one more. Afterwards the
  // variables must be what the two boots make of them when nothing fails.
  Scenario ApplyUsersOrder() {
    const std::list<StoredVariable> start = SaveUsersOrder();
    Boot();
    const auto expected = AllVariables();
    return {.arrange = [this, start] { PowerOnWith(start); },
            .act = [this] { RunFullPath(); },
            .verify =
                [this, expected] {
                  Boot();
                  EXPECT_EQ(AllVariables(), expected);
                }};
  }

  // Every kind of entry, on a machine that has settled, and a new order for each list that the user
  // has just saved in setup. Returns the variables as setup leaves them.
  std::list<StoredVariable> SaveUsersOrder() {
    has_legacy_bios = true;
    AddCategory(1, SataPath(0)).marshal_name = u"HDD:SATA";
    AddCategory(2, SataPath(1));
    AddCategory(1, SataPath(0), kFixedCategory, OptionKind::kLegacy);
    const Drive& disk = AddOsDisk(0);
    bios.SetDrive(1, disk);
    bios.SetDrive(2, devices.AddSataDisk(1, "Spare"));
    Boot();
    ListBootOption(9, {u"OS", disk.partitions.front().ShortPath(kLoaderFile)});
    ListBootOption(10, Network(10));
    Settle();
    SetUefiOrder(Edited(OptionsIn(UefiOrder()), {3, 1, 2}, {1, 0, 1}));
    firmware.variables.Set(kLegacyBootOrderVariable,
                           Edited(OptionsIn(LegacyOrder()), {2, 1}, {1, 1}));
    return firmware.variables.all();
  }

  Blob loader_path;
};

TEST_F(FailureTest, AMergeKeepsTheEarlierPlaceAndContentAndTheLaterNumberAndFlags) {
  ArrangeMerge();
  RunFullPath();
  EXPECT_THAT(BootOrder(), ElementsAre(0, 5));
  EXPECT_THAT(BootOption(0),
              Optional(StoredOption{u"OS", loader_path, Hex("02"), kDeviceTakenOver}));
  EXPECT_THAT(firmware.variables.Value(kBootNextVariable), Optional(0));
  EXPECT_FALSE(BootBackup(0));
}

TEST_F(FailureTest, OnlyTrueDuplicatesAreMergedAndOnePairABoot) {
  ArrangeMerge();
  ListBootOption(9, {u"OS", loader_path});
  ListBootOption(10, {u"os", loader_path});
  ListBootOption(11, {.description = u"OS", .path = loader_path, .attributes = 9});
  RunFullPath();
  EXPECT_THAT(BootOrder(), ElementsAre(0, 5, 9, 10, 11));
  Settle();
  EXPECT_THAT(BootOrder(), ElementsAre(9, 5, 10, 11));
}

TEST_F(FailureTest, NoWriteOfAMergeCanLoseTheLoader) {
  ExpectLoaderToSurviveEachWrite([&] { ArrangeMerge(); });
}

TEST_F(FailureTest, NoWriteOfAnAdoptionCanLoseTheLoader) {
  ArrangeAdoption();
  RunFullPath();
  ASSERT_TRUE(IsLoader(BootOption(1)));
  ASSERT_THAT(firmware.variables.Value(kBootNextVariable), Optional(1));
  ExpectLoaderToSurviveEachWrite([&] { ArrangeAdoption(); });
}

// The boot that fails has a user's new order to apply, so it has the most to lose.
TEST_F(FailureTest, ABootThatRunsOutOfMemoryAnywhereLosesNothing) {
  EXPECT_GT(firmware.FailEachAllocation(ApplyUsersOrder()), 100);
}

// The next boot must not take a BootOrder that is left from before for the OS's wish.
TEST_F(FailureTest, NoWriteOfTheBootThatAppliesAUsersOrderCanUndoIt) {
  const Scenario scenario = ApplyUsersOrder();
  ASSERT_THAT(OptionsIn(UefiOrder()), ElementsAre(10, 4, 0));
  ASSERT_THAT(OptionsIn(LegacyOrder()), ElementsAre(3, 1));
  ASSERT_THAT(BootOrder(), ElementsAre(10, 4, 0, 3, 1));
  EXPECT_GT(firmware.CutPowerAtEachWrite(scenario), 3);
  EXPECT_GT(firmware.FailEachWrite(scenario), 3);
}

// A full store answers kOutOfResources too, which says nothing of the memory that the build has.
TEST_F(FailureTest, ABootOrderThatTheFullStoreRefusesEndsNoBuild) {
  SaveUsersOrder();
  const Blob uefi = firmware.variables.Data(u"QV_UefiBootOrder", kSettingsVariableGuid);
  const Blob legacy = firmware.variables.Data(u"QV_LegacyBootOrder", kSettingsVariableGuid);
  PowerOn();
  firmware.variables.FailWritesOf(u"BootOrder", Status::kOutOfResources);
  RunFullPath();

  std::vector<uint32_t> mapped;
  for (const Listeners::Disk0Map& map : listeners.disk0_maps) mapped.push_back(map.kind);
  EXPECT_THAT(mapped, ElementsAre(0, 1));
  EXPECT_THAT(listeners.setting_strings, ElementsAre(testing::Key(124), testing::Key(125)));
  EXPECT_THAT(firmware.variables.WrittenNames(), testing::Not(Contains(u"QV_UefiBootOrder")));
  EXPECT_THAT(firmware.variables.WrittenNames(), testing::Not(Contains(u"QV_LegacyBootOrder")));
  EXPECT_EQ(Setting(u"QV_UefiBootOrder"), uefi);
  EXPECT_EQ(Setting(u"QV_LegacyBootOrder"), legacy);
}

// BootOrder follows what the boot has decided, even where a write of that boot fails: the stored
// order's, or BootOrder's own for one kind.
TEST_F(FailureTest, TheOssOrderOutlivesAnyWriteThatFails) {
  SettleTwoDisksOfBothKinds();
  SetBootOrder({1, 0, 2, 3});
  firmware.variables.Set(kLegacyBootOrderVariable, Edited({2, 3}, {2, 1}, {1, 1}));
  const std::list<StoredVariable> start = firmware.variables.all();
  const Scenario scenario{.arrange = [&] { PowerOnWith(start); },
                          .act = [this] { RunFullPath(); },
                          .verify =
                              [this] {
                                Settle();
                                EXPECT_THAT(OptionsIn(UefiOrder()), ElementsAre(1, 0));
                                EXPECT_THAT(BootOrder(), ElementsAre(1, 0, 3, 2));
                              }};
  EXPECT_GT(firmware.FailEachWrite(scenario), 3);
  EXPECT_GT(firmware.CutPowerAtEachWrite(scenario), 3);
}

// What the store cannot read just now may well be there, and sound.
TEST_F(FailureTest, AVariableThatCannotBeReadIsNeitherDeletedNorReset) {
  const Scenario scenario = ApplyUsersOrder();
  for (const std::u16string name :
       {u"QV_UefiBootOrder", u"QV_LegacyBootOrder", u"Boot000A", u"Boot0003", u"Boot0004",
        u"Boot0000", u"Boot00000000", u"Boot00000001", u"Boot00000004", u"HDDP"}) {
    SCOPED_TRACE(testing::PrintToString(name));
    scenario.arrange();
    firmware.variables.FailReadsOf(name);
    scenario.act();
    scenario.verify();
  }
}

}  // namespace
}  // namespace qv::boot_order
