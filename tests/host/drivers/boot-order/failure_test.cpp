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

// The kept number took over its disk, and its backup holds the disk's option.
TEST_F(FailureTest, AMergeKeepsTheEarlierPlaceAndContentAndTheLaterNumberAndFlags) {
  ArrangeMerge();
  const std::optional<StoredOption> backup = BootBackup(0);
  RunFullPath();
  EXPECT_THAT(BootOrder(), ElementsAre(0, 5));
  EXPECT_THAT(BootOption(0),
              Optional(StoredOption{u"OS", loader_path, Hex("02"), kDeviceTakenOver}));
  EXPECT_THAT(firmware.variables.Value(kBootNextVariable), Optional(0));
  EXPECT_EQ(BootBackup(0), backup);
}

// Three alike become one in the same boot, and the take-over is kept by the number that holds it.
TEST_F(FailureTest, OnlyTrueDuplicatesAreMergedAllInOneBoot) {
  ArrangeMerge();
  ListBootOption(9, {u"OS", loader_path});
  ListBootOption(10, {u"os", loader_path});
  ListBootOption(11, {.description = u"OS", .path = loader_path, .attributes = 9});
  RunFullPath();
  EXPECT_THAT(BootOrder(), ElementsAre(0, 5, 10, 11));
  Settle();
  EXPECT_THAT(BootOrder(), ElementsAre(0, 5, 10, 11));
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

// What the store cannot read just now may well be there, and sound. The boot's other work goes on.
TEST_F(FailureTest, AVariableThatCannotBeReadIsNeitherDeletedNorReset) {
  const Scenario scenario = ApplyUsersOrder();
  for (const std::u16string name :
       {u"QV_UefiBootOrder", u"QV_LegacyBootOrder", u"Boot000A", u"Boot0003", u"Boot0004",
        u"Boot0000", u"Boot0001", u"Boot00000000", u"Boot00000001", u"Boot00000004", u"HDDP"}) {
    SCOPED_TRACE(testing::PrintToString(name));
    scenario.arrange();
    firmware.variables.FailReadsOf(name);
    scenario.act();
    EXPECT_THAT(listeners.setting_strings, ElementsAre(testing::Key(124), testing::Key(125)));
    EXPECT_EQ(listeners.disk0_maps.size(), 2);
    scenario.verify();
  }
}

// An option that cannot be read is passed over. The boot's other work goes on, and once the option
// reads again, the order is the one that the user chose.
TEST_F(FailureTest, AnOptionThatCannotBeReadHoldsUpNoOtherWork) {
  devices.AddSataDisk(0, "A");
  devices.AddSataDisk(1, "B");
  Settle();
  ASSERT_THAT(BootOrder(), ElementsAre(0, 1));
  SetUefiOrder(Edited({0, 1}, {2, 1}, {1, 1}));
  const Blob new_disk = devices.AddSataDisk(2, "C").path;
  const Blob unreadable = firmware.variables.Data(u"Boot0000", kGlobalVariableGuid);

  for (int boot = 1; boot <= 3; ++boot) {
    SCOPED_TRACE(boot);
    PowerOn();
    firmware.variables.FailReadsOf(u"Boot0000");
    RunFullPath();
    EXPECT_EQ(firmware.variables.Data(u"Boot0000", kGlobalVariableGuid), unreadable);
    EXPECT_THAT(OptionsIn(UefiOrder()), testing::IsSupersetOf({1, 0}));
    const Numbers order = BootOrder();
    EXPECT_THAT(order, testing::IsSupersetOf({1, 0}));
    EXPECT_THAT(Numbers(order.begin(), order.begin() + std::min<size_t>(order.size(), 2)),
                ElementsAre(1, 0));
    EXPECT_THAT(ListedBootOptions(), Contains(testing::Field(&StoredOption::path, new_disk)));
    EXPECT_THAT(listeners.setting_strings, Contains(testing::Key(125)));
    EXPECT_THAT(listeners.disk0_maps, Contains(testing::Field(&Listeners::Disk0Map::kind, 0)));
  }

  Settle();
  EXPECT_THAT(ListedDescriptions(), ElementsAre(u"B ", u"A ", u"C "));
  EXPECT_THAT(BootOrder(), ElementsAre(1, 0, testing::_));
  EXPECT_EQ(OptionsIn(UefiOrder()), BootOrder());
}

// A loader that has taken a category's place on its disk keeps it, and the disk gets no second
// option, however long the partition cache cannot be read.
TEST_F(FailureTest, ALoaderKeepsItsPlaceWhileThePartitionCacheCannotBeRead) {
  AddCategory(1, kNvmeSlot.path());
  Drive& nvme = devices.AddNvmeDisk("NVMe", "1");
  nvme.AddGptPartition(1).volume.files[kLoaderFile] = {1};
  devices.AddSataDisk(0, "SATA");
  Settle();
  ListBootOption(9, {u"OS", nvme.partitions.front().ShortPath(kLoaderFile)});
  Settle();
  ASSERT_THAT(BootOrder(), ElementsAre(2, 1));
  ASSERT_EQ(BootOption(2).value().description, u"OS");
  ASSERT_TRUE(BootOption(2).value().flags.value_or(0) & kDeviceTakenOver);
  const auto settled = AllVariables();

  for (int boot = 1; boot <= 4; ++boot) {
    SCOPED_TRACE(boot);
    PowerOn();
    firmware.variables.FailReadsOf(u"HDDP");
    RunFullPath();
    EXPECT_EQ(AllVariables(), settled);
  }
  Boot();
  EXPECT_EQ(AllVariables(), settled);
}

// The device of a category's option that cannot be read gets an option of its own for the while,
// which goes once the category's can be read again.
// Its backup may be unreadable too, and then the category takes the copy over for the while.
TEST_F(FailureTest, ACategorysOptionThatCannotBeReadLeavesNoSecondOneBehind) {
  for (const bool backup_too : {false, true}) {
    SCOPED_TRACE(backup_too);
    NewMachine();
    AddCategory(1, kNvmeSlot.path());
    const Drive& nvme = devices.AddNvmeDisk("NVMe", "1");
    devices.AddSataDisk(0, "SATA");
    Settle();
    const std::vector<StoredOption> listed = ListedBootOptions();
    const auto adopted = std::ranges::find(listed, nvme.path, &StoredOption::path);
    ASSERT_NE(adopted, listed.end());
    ASSERT_TRUE(adopted->flags.value_or(0) & kPlatformOption);
    const uint16_t number = BootOrder()[adopted - listed.begin()];
    ASSERT_TRUE(BootBackup(number));
    const auto settled = AllVariables();

    for (int boot = 1; boot <= 2; ++boot) {
      SCOPED_TRACE(boot);
      PowerOn();
      firmware.variables.FailReadsOf(BootName(number));
      if (backup_too) firmware.variables.FailReadsOf(BootBackupName(number));
      RunFullPath();
      EXPECT_EQ(BootOption(number), *adopted);
    }
    // The copy is dropped at the first boot that can, not made a spare.
    PowerOn();
    firmware.variables.FailWritesOf(u"BootOrder");
    RunFullPath();
    Boot();
    EXPECT_EQ(AllVariables(), settled);
  }
}

// A category's option that cannot be read, and no pass of its category to take over the copy that
// its device gets: the legacy refresh makes the copy too late for the legacy pass, and without its
// stored order a UEFI category has no pass.
TEST_F(FailureTest, ACopyThatNoCategoryHoldsIsDroppedToo) {
  struct Case {
    OptionKind kind;
    std::vector<std::u16string> unreadable;
  };
  for (const auto& [kind, unreadable] :
       {Case{OptionKind::kLegacy, {}}, Case{OptionKind::kUefi, {u"QV_UefiBootOrder"}}}) {
    SCOPED_TRACE(testing::PrintToString(unreadable));
    NewMachine();
    has_legacy_bios = kind == OptionKind::kLegacy;
    if (has_legacy_bios) {
      AddCategory(1, SataPath(0), kFixedCategory, kind);
      bios.SetDrive(1, devices.AddSataDisk(0, "A"));
    } else {
      AddCategory(1, kNvmeSlot.path());
      devices.AddNvmeDisk("NVMe", "1");
    }
    Settle();
    const Numbers stored = OptionsIn(kind == OptionKind::kUefi ? UefiOrder() : LegacyOrder());
    ASSERT_TRUE(BootOption(stored.front()).value().flags.value_or(0) & kPlatformOption);
    const auto settled = AllVariables();
    const size_t listed = BootOrder().size();
    PowerOn();
    firmware.variables.FailReadsOf(BootName(stored.front()));
    for (const std::u16string& name : unreadable) firmware.variables.FailReadsOf(name);
    RunFullPath();
    ASSERT_EQ(BootOrder().size(), listed + 1);
    // The copy is dropped at the first boot that can, not made a spare.
    const uint16_t copy = BootOrder().back();
    const std::optional<StoredOption> made = BootOption(copy);
    PowerOn();
    firmware.variables.FailWritesOf(u"BootOrder");
    RunFullPath();
    EXPECT_EQ(BootOption(copy), made);
    Boot();
    EXPECT_EQ(AllVariables(), settled);
  }
}

// A category's placeholder that cannot be read when its device comes: the device takes a second
// number for the while, and nothing of that number is left once the placeholder can be read.
TEST_F(FailureTest, ACategorysSecondNumberLeavesNoBackupBehind) {
  SettleCategoryWithoutItsStick().plugged_in = true;
  PowerOn();
  firmware.variables.FailReadsOf(BootName(0));
  RunFullPath();
  ASSERT_GT(BootOrder().size(), 2);
  Settle();
  EXPECT_THAT(BootOrder(), ElementsAre(0, 5));
  EXPECT_THAT(BackupsWithoutOption(), IsEmpty());
}

// A new category gets its option, whatever else cannot be read.
TEST_F(FailureTest, AnOptionThatCannotBeReadHoldsBackNoCategory) {
  devices.AddSataDisk(0, "SATA");
  ListBootOption(5, Plain(5));
  Settle();
  AddCategory(1, kNvmeSlot.path());
  const Drive& nvme = devices.AddNvmeDisk("NVMe", "1");
  PowerOn();
  firmware.variables.FailReadsOf(u"Boot0005");
  RunFullPath();
  const std::vector<StoredOption> listed = ListedBootOptions();
  const auto adopted = std::ranges::find(listed, nvme.path, &StoredOption::path);
  ASSERT_NE(adopted, listed.end());
  EXPECT_TRUE(adopted->flags.value_or(0) & kPlatformOption);
}

// Only the order that cannot be read is left as it was: the other kind's is applied, and both
// publish their texts.
TEST_F(FailureTest, AStoredOrderThatCannotBeReadHoldsUpOnlyItsOwnKind) {
  const std::list<StoredVariable> start = SaveUsersOrder();
  struct Case {
    const char16_t* unreadable;
    Numbers uefi, legacy, boot_order;
  };
  for (const auto& [unreadable, uefi, legacy, boot_order] :
       {Case{u"QV_UefiBootOrder", {4, 0, 10}, {3, 1}, {4, 0, 10, 3, 1}},
        Case{u"QV_LegacyBootOrder", {10, 4, 0}, {1, 3}, {10, 4, 0, 1, 3}}}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(unreadable)));
    PowerOnWith(start);
    const Blob stored = Setting(unreadable);
    firmware.variables.FailReadsOf(unreadable);
    RunFullPath();
    EXPECT_EQ(Setting(unreadable), stored);
    EXPECT_THAT(OptionsIn(UefiOrder()), ElementsAreArray(uefi));
    EXPECT_THAT(OptionsIn(LegacyOrder()), ElementsAreArray(legacy));
    EXPECT_THAT(BootOrder(), ElementsAreArray(boot_order));
    EXPECT_THAT(listeners.setting_strings, ElementsAre(testing::Key(124), testing::Key(125)));
    EXPECT_EQ(listeners.disk0_maps.size(), 2);
  }
}

}  // namespace
}  // namespace qv::boot_order
