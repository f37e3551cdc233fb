// What an OS and a person do to the boot variables, on a board with the second platform's
// categories, and what the OS's entries must keep through it.
#include "tests/host/drivers/boot-order/fixture.h"

namespace qv::boot_order {
namespace {

MATCHER_P(HasContentOf, option, "") {
  return arg && arg->description == option.description && arg->path == option.path &&
         arg->optional_data == option.optional_data;
}

class OsActionTest : public SequaraTest {
 protected:
  // As the reference board's second platform has them.
  void AddSecondPlatformsCategories() {
    AddCategory(1, SataPath(0), kFixedCategory);
    AddCategory(2, SataPath(2), kRemovableCategory);
    AddCategory(3, kUsbSlot.path(), kRemovableCategory);
    AddCategory(4, Path(kNetworkSlot.path(), Ipv4Node{}), kAnyCategory).own_option = false;
    AddCategory(5, Path(kNetworkSlot.path(), Ipv6Node{}), kAnyCategory).own_option = false;
  }

  // As efibootmgr does: under the lowest number that no variable has, first unless told otherwise.
  uint16_t OsMakes(const StoredOption& option, std::optional<size_t> place = 0) {
    uint16_t number = 0;
    while (BootOption(number)) ++number;
    SetBootOption(number, option);
    Numbers order = BootOrder();
    order.insert(order.begin() + std::min(place.value_or(order.size()), order.size()), number);
    SetBootOrder(order);
    return number;
  }
  void OsDeletes(uint16_t number) {
    firmware.variables.Erase(BootName(number), kGlobalVariableGuid);
    Numbers order = BootOrder();
    std::erase(order, number);
    SetBootOrder(order);
  }
  // As efibootmgr -A does: the attributes alone change.
  void OsSwitchesOff(uint16_t number) {
    StoredOption option = BootOption(number).value();
    option.attributes &= ~kLoadOptionActive;
    SetBootOption(number, option);
  }
  // As an OS tool that sees the firmware's trailer as optional data.
  void OsReplacesOptionalData(uint16_t number, const Blob& data) {
    StoredOption option = BootOption(number).value();
    option.flags.reset();
    option.optional_data = data;
    SetBootOption(number, option);
  }
  StoredOption OsAppends(uint16_t number, const Blob& tail) {
    const Blob body = Join({firmware.variables.Data(BootName(number), kGlobalVariableGuid), tail});
    firmware.variables.Set(BootName(number), kGlobalVariableGuid, body);
    return StoredOption::From(body);
  }
  // A USB stick in the first port, with a loader on its partition.
  Drive& AddStickWithLoader() {
    Drive& stick = devices.AddUsbStick(1, "ACME", "Stick", "1");
    stick.AddGptPartition(4).volume.files[kLoaderFile] = {1};
    return stick;
  }
  // The loader on the stick by its full path.
  static StoredOption FullPathLoader(const Drive& stick) {
    return {u"Linux", Path(stick.path, stick.partitions.front().ShortPath(kLoaderFile))};
  }
  // Two sticks, with a loader on the first. The second stick's spare, switched on and put first,
  // takes the category's place, and the loader takes over the first stick's option.
  struct TakeOver {
    Drive& stick;
    Drive& other;
    uint16_t sticks;
    StoredOption loader;
  };
  TakeOver SettleTakeOverBesideTheCategorysPlace() {
    AddSecondPlatformsCategories();
    AddOsDisk(0);
    Drive& stick = AddStickWithLoader();
    Drive& other = devices.AddUsbStick(2, "ACME", "Stick", "2");
    Settle();
    const uint16_t sticks = ListedWithPath(stick.path);
    const uint16_t others = ListedWithPath(other.path);
    StoredOption on = BootOption(others).value();
    on.attributes |= kLoadOptionActive;
    SetBootOption(others, on);
    Numbers order = BootOrder();
    std::erase(order, others);
    order.insert(order.begin(), others);
    SetBootOrder(order);
    Settle();
    StoredOption loader{u"Linux", stick.partitions.front().ShortPath(kLoaderFile)};
    OsMakes(loader);
    Settle();
    EXPECT_THAT(BootOption(sticks), HasContentOf(loader));
    return {stick, other, sticks, std::move(loader)};
  }
  // The number of the listed option with that path.
  uint16_t ListedWithPath(const Blob& path) {
    for (const uint16_t number : BootOrder()) {
      if (BootOption(number).value().path == path) return number;
    }
    ADD_FAILURE() << "nothing listed for " << testing::PrintToString(path);
    return 0;
  }
  void ExpectSettled() {
    const auto settled = AllVariables();
    Boot();
    const auto after = AllVariables();
    std::vector<std::u16string> changed;
    for (const auto& [name, data] : after) {
      if (!settled.contains(name) || settled.at(name) != data) changed.push_back(name);
    }
    for (const auto& [name, data] : settled) {
      if (!after.contains(name)) changed.push_back(name);
    }
    EXPECT_THAT(changed, IsEmpty()) << "a second boot changes these";
  }
};

// The refresh unlists a USB option that no enumerated option equals, as one whose stick has gone.
// An OS's entry through a stick that is there equals none either.
TEST_F(OsActionTest, AnOsEntryThroughAUsbStickThatIsThereStaysListed) {
  for (const bool full_path : {true, false}) {
    for (const bool stood_for : {false, true}) {
      SCOPED_TRACE(full_path ? "a loader by its full path" : "the stick's own option, rewritten");
      // A loader by its short path that the OS lists first stands for the stick.
      SCOPED_TRACE(stood_for ? "and a loader that stands for the stick" : "alone");
      NewMachine();
      AddSecondPlatformsCategories();
      Drive& stick = devices.AddUsbStick(1, "ACME", "Stick", "1");
      Partition& partition = stick.AddGptPartition(4);
      partition.volume.files[kLoaderFile] = {1};
      partition.volume.files[u"\\EFI\\other\\boot.efi"] = {1};
      Settle();
      StoredOption written{u"Linux", Path(stick.path, partition.ShortPath(kLoaderFile))};
      if (full_path) {
        OsMakes(written);
      } else {
        written = OsAppends(ListedWithPath(stick.path), Hex("0102 0300"));
      }
      if (stood_for) OsMakes({u"other", partition.ShortPath(u"\\EFI\\other\\boot.efi")});
      Boot();
      // Under its own number, or the category's.
      EXPECT_TRUE(std::ranges::any_of(BootOrder(), [&](uint16_t number) {
        return testing::Value(BootOption(number), HasContentOf(written));
      }));
    }
  }
}

// Nothing reads a backup but through a number in BootOrder, so one whose number the OS has deleted
// must not stay, or be restored into whatever that number holds next.
TEST_F(OsActionTest, NoBackupOutlivesAnOptionThatTheOsDeletes) {
  enum Deleted { kLoaderOnCategoryDisk, kLoaderOnOtherDisk, kAdoptedStick };
  for (const Deleted deleted : {kLoaderOnCategoryDisk, kLoaderOnOtherDisk, kAdoptedStick}) {
    SCOPED_TRACE(deleted);
    NewMachine();
    AddSecondPlatformsCategories();
    const Drive& disk = AddOsDisk(deleted == kLoaderOnOtherDisk ? 1 : 0);
    const Drive& stick = devices.AddUsbStick(1, "ACME", "Stick", "1");
    Settle();
    uint16_t number = ListedWithPath(stick.path);
    if (deleted != kAdoptedStick) {
      const Blob loader = disk.partitions.front().ShortPath(kLoaderFile);
      OsMakes({u"os", loader});
      Boot();
      number = ListedWithPath(loader);
    }
    ASSERT_TRUE(BootBackup(number));
    OsDeletes(number);
    Boot();
    // A category may give the number to a new option of its own, with a backup of its own. The
    // other disk's option comes back under it, with none.
    EXPECT_THAT(BackupsWithoutOption(), IsEmpty());
    if (deleted == kLoaderOnOtherDisk) EXPECT_FALSE(BootBackup(number));
  }
}

// A category's option that is switched off leaves BootOrder when its device goes, and its backup
// stays behind.
TEST_F(OsActionTest, NoBackupOutlivesAnAdoptedOptionThatIsSwitchedOffWhenItsDeviceGoes) {
  AddSecondPlatformsCategories();
  Drive& dvd = devices.AddCdRom(2, "DVD");
  const Drive& disk = AddOsDisk(0);
  // The OS's loader takes over its disk's number, and leaves its own free for the category.
  OsMakes({u"os", disk.partitions.front().ShortPath(kLoaderFile)});
  Settle();
  const uint16_t number = ListedWithPath(dvd.path);
  ASSERT_TRUE(BootBackup(number));
  OsSwitchesOff(number);
  dvd.plugged_in = false;
  Boot();
  EXPECT_TRUE(!BootBackup(number) || testing::Value(BootOrder(), Contains(number)))
      << "a backup is left under a number that BootOrder has dropped";
}

// Twins merge into the later number and its trailer. Where the earlier twin has taken over the
// disk, the merge drops the take-over: the category's number turns into a placeholder while the
// disk is there, and the take-over is made again two boots later.
TEST_F(OsActionTest, AMergeKeepsATakeOverThatTheEarlierTwinHolds) {
  AddSecondPlatformsCategories();
  const Drive& disk = AddOsDisk(0);
  Settle();
  const uint16_t disks = ListedWithPath(disk.path);
  const StoredOption os{u"os", disk.partitions.front().ShortPath(kLoaderFile)};
  OsMakes(os, std::nullopt);
  OsMakes(os);
  Boot();
  EXPECT_THAT(ListedDescriptions(), Contains(u"os").Times(1));
  const std::vector<StoredOption> listed = ListedBootOptions();
  EXPECT_TRUE(std::ranges::any_of(listed, [&](const StoredOption& option) {
    return option.path == disk.path ||
           (option.path == os.path && option.flags.value_or(0) & kDeviceTakenOver);
  })) << "the disk is listed by its own option or by the loader that took it over";
  EXPECT_THAT(BootOption(disks),
              testing::Not(Optional(testing::Field(&StoredOption::description, u"Slot:  "))));
  ExpectSettled();
}

// A look-alike belongs to no entry whose own option is still listed. An entry that is switched off
// is no option candidate, but it is still listed, and stays in the stored order where it holds a
// category's number.
TEST_F(OsActionTest, ALookAlikeOfAnEntryThatIsSwitchedOffIsStored) {
  AddSecondPlatformsCategories();
  const Drive& disk = AddOsDisk(0);
  Settle();
  const StoredOption os{u"os", disk.partitions.front().ShortPath(kLoaderFile)};
  OsMakes(os);
  Settle();
  const uint16_t taken_over = ListedWithPath(os.path);
  OsSwitchesOff(taken_over);
  Settle();
  ASSERT_THAT(OptionsIn(UefiOrder()), Contains(taken_over));

  const uint16_t look_alike = OsMakes({u"two", os.path});
  Boot();
  EXPECT_THAT(OptionsIn(UefiOrder()), Contains(look_alike));
}

// The take-over lives in the trailer, which an OS tool takes for optional data. When the OS
// rewrites a loader's optional data, the loader's disk gets an option of its own again.
TEST_F(OsActionTest, ALoaderWhoseOptionalDataTheOsRewritesKeepsItsDisk) {
  for (const uint16_t port : {0, 1}) {
    SCOPED_TRACE(port == 0 ? "the disk of a category" : "another disk");
    NewMachine();
    AddSecondPlatformsCategories();
    Drive& disk = AddOsDisk(port);
    Partition& partition = disk.partitions.front();
    partition.volume.files[u"\\EFI\\other\\boot.efi"] = {1};
    Settle();
    const Blob loader = partition.ShortPath(kLoaderFile);
    OsMakes({u"os", loader});
    Settle();
    // A loader by its full path, which the category must leave alone.
    const StoredOption other{u"other",
                             Path(disk.path, partition.ShortPath(u"\\EFI\\other\\boot.efi"))};
    const uint16_t other_number = OsMakes(other);
    Settle();
    const Numbers order = BootOrder();

    OsReplacesOptionalData(ListedWithPath(loader), Hex("01"));
    Boot();
    EXPECT_EQ(BootOrder(), order);
    EXPECT_THAT(BootOption(other_number), HasContentOf(other));
    ExpectSettled();
  }
}

// A loader takes over the disk's option that is listed when it is reconciled. Where the OS has
// deleted that option, the loader stands for the disk at once, in the place that the OS gave it;
// where a loader that has gone gives the option back, one that waits takes it over in the same
// boot.
TEST_F(OsActionTest, ATakeOverIsSettledInOneBoot) {
  for (const bool given_back : {false, true}) {
    SCOPED_TRACE(given_back ? "the disk's option is given back" : "the OS has deleted the disk's");
    NewMachine();
    AddSecondPlatformsCategories();
    Drive& disk = AddOsDisk(0);
    Partition& partition = disk.partitions.front();
    partition.volume.files[u"\\EFI\\other\\boot.efi"] = {1};
    Settle();
    const uint16_t disks = ListedWithPath(disk.path);
    const auto placeholders = std::ranges::count(ListedDescriptions(), u"Slot:  ");
    const StoredOption os{u"os", partition.ShortPath(kLoaderFile)};
    OsMakes(os);
    if (given_back) {
      // The one made last goes first and takes over; then its file goes.
      OsMakes({u"other", partition.ShortPath(u"\\EFI\\other\\boot.efi")});
      Settle();
      partition.volume.files.erase(u"\\EFI\\other\\boot.efi");
    } else {
      OsDeletes(disks);
    }
    Boot();
    EXPECT_EQ(std::ranges::count(ListedDescriptions(), u"Slot:  "), placeholders);
    const uint16_t first = BootOrder().front();
    EXPECT_THAT(BootOption(first), HasContentOf(os));
    EXPECT_EQ(BootOption(first)->flags.value_or(0) & (kDeviceTakenOver | kPlatformOption),
              kDeviceTakenOver | kPlatformOption)
        << "it stands for the disk and holds the category's place";
    ExpectSettled();

    // Once the loader is gone, the disk's option is back where it stood.
    partition.volume.files.erase(kLoaderFile);
    Boot();
    EXPECT_THAT(BootOption(BootOrder().front()),
                Optional(testing::Field(&StoredOption::path, disk.path)));
    ExpectSettled();
  }
}

// An OS tool may rewrite a category's option, which then has none of the firmware's flags. It goes
// on holding the category's place, where it stands and as it is, also beside a spare of the same
// device and where a new option takes the number of one that the OS has deleted.
TEST_F(OsActionTest, ACategorysOptionThatTheOsRewritesKeepsItsPlace) {
  enum Beside { kNothing, kSpare, kDeletedNumberReused, kSwitchedOff };
  for (const Beside beside : {kNothing, kSpare, kDeletedNumberReused, kSwitchedOff}) {
    SCOPED_TRACE(beside);
    NewMachine();
    AddSecondPlatformsCategories();
    const Drive& disk = AddOsDisk(0);
    const Drive& stick = devices.AddUsbStick(1, "ACME", "Stick", "1");
    Settle();
    const uint16_t sticks = ListedWithPath(stick.path);
    if (beside == kSpare) {
      // The stick's own option no longer equals the rewritten one, and is kept as a spare.
      OsAppends(sticks, Hex("0102 0300"));
      Settle();
      ASSERT_EQ(std::ranges::count(ListedBootOptions(), stick.path, &StoredOption::path), 2);
    }
    if (beside == kDeletedNumberReused) {
      // The disk's number is free for a new option of the stick's, as the loader stands for it.
      OsMakes({u"os", disk.partitions.front().ShortPath(kLoaderFile)});
      OsDeletes(ListedWithPath(disk.path));
    }
    if (beside == kSwitchedOff) {
      OsSwitchesOff(sticks);
      Settle();
    }
    // Either way an OS tool may write it: with optional data of its own, or with more after all.
    const StoredOption rewritten =
        beside == kSwitchedOff ? OsAppends(sticks, Hex("0102 0300"))
                               : (OsReplacesOptionalData(sticks, {}), BootOption(sticks).value());
    const Numbers order = BootOrder();
    Boot();
    EXPECT_THAT(BootOption(sticks), HasContentOf(rewritten));
    EXPECT_EQ(BootOption(sticks).value_or(StoredOption{}).attributes, rewritten.attributes);
    // What was listed keeps its order; what is new comes last.
    const Numbers after = BootOrder();
    EXPECT_THAT(Numbers(after.begin(), after.begin() + std::min(after.size(), order.size())),
                ElementsAreArray(order));
    ExpectSettled();
  }
}

// Loaders that wait for a disk that another loader stands for. Once that loader has gone, one of
// them takes the disk over, and the others stay listed as they are, whether BootOrder has them
// ahead of the one that has gone or behind it.
TEST_F(OsActionTest, LoadersThatWaitForADiskGivenBackAreAllKept) {
  AddSecondPlatformsCategories();
  Drive& disk = AddOsDisk(0);
  Partition& partition = disk.partitions.front();
  partition.volume.files[u"\\EFI\\ahead\\boot.efi"] = {1};
  partition.volume.files[u"\\EFI\\behind\\boot.efi"] = {1};
  Settle();
  OsMakes({u"os", partition.ShortPath(kLoaderFile)});
  Settle();
  const StoredOption ahead{u"ahead", partition.ShortPath(u"\\EFI\\ahead\\boot.efi")};
  const StoredOption behind{u"behind", partition.ShortPath(u"\\EFI\\behind\\boot.efi")};
  OsMakes(ahead);
  OsMakes(behind, std::nullopt);
  Settle();

  partition.volume.files.erase(kLoaderFile);
  Boot();
  for (const StoredOption& waiting : {ahead, behind}) {
    EXPECT_TRUE(std::ranges::any_of(
        BootOrder(),
        [&](uint16_t number) { return testing::Value(BootOption(number), HasContentOf(waiting)); }))
        << ToString(waiting.description) << " is no longer listed";
  }
  ExpectSettled();
}

// A spare that the OS lists ahead of the option which holds its category's place stays a spare:
// it is switched off, and takes the place of none that stands for the device.
TEST_F(OsActionTest, ASpareListedAheadOfItsCategorysOptionStaysASpare) {
  AddSecondPlatformsCategories();
  const Drive& stick = devices.AddUsbStick(1, "ACME", "Stick", "1");
  Settle();
  const uint16_t sticks = ListedWithPath(stick.path);
  // The stick's own option no longer equals the rewritten one, and is kept as a spare.
  const StoredOption rewritten = OsAppends(sticks, Hex("0102 0300"));
  Settle();
  Numbers order = BootOrder();
  const auto spare = std::ranges::find_if(order, [&](uint16_t number) {
    return number != sticks && BootOption(number).value().path == stick.path;
  });
  ASSERT_NE(spare, order.end());
  std::rotate(order.begin(), spare, spare + 1);
  SetBootOrder(order);
  Boot();
  EXPECT_THAT(BootOption(sticks), HasContentOf(rewritten));
  EXPECT_EQ(BootOption(sticks).value_or(StoredOption{}).attributes, 1u);
  EXPECT_EQ(BootOption(order.front()).value_or(StoredOption{}).attributes, 0u);
  ExpectSettled();
}

// The OS may delete an option and give its number to a new one before the next boot. The backup
// that the old option left is none of the new one's.
TEST_F(OsActionTest, ANewEntryUnderANumberThatTheOsUsesAgainGetsNoOldBackup) {
  AddSecondPlatformsCategories();
  const Drive& disk = AddOsDisk(1);
  const Drive& stick = devices.AddUsbStick(1, "ACME", "Stick", "1");
  Settle();
  const uint16_t sticks = ListedWithPath(stick.path);
  ASSERT_TRUE(BootBackup(sticks));
  OsDeletes(sticks);
  const StoredOption os{u"os", disk.partitions.front().ShortPath(kLoaderFile)};
  SetBootOption(sticks, os);
  Numbers order = BootOrder();
  order.insert(order.begin(), sticks);
  SetBootOrder(order);
  Boot();
  const uint16_t first = BootOrder().front();
  EXPECT_THAT(BootOption(first), HasContentOf(os));
  EXPECT_EQ(BootOption(first).value_or(StoredOption{}).flags.value_or(0) & kPlatformOption, 0u)
      << "the loader has taken the stick's category from the old backup";
  ExpectSettled();
}

// Also where the new entry waits for a disk that a loader listed ahead of it takes over in the
// same boot, and whose partition no loader has led into before.
TEST_F(OsActionTest, ANewLoaderThatWaitsUnderANumberThatTheOsUsesAgainGetsNoOldBackup) {
  AddSecondPlatformsCategories();
  const Drive& categorys = AddOsDisk(0);
  Drive& disk = AddOsDisk(1);
  constexpr char16_t kSecondFile[] = u"\\EFI\\two\\boot.efi";
  disk.partitions.front().volume.files[kSecondFile] = {1};
  Settle();
  const Blob loader = categorys.partitions.front().ShortPath(kLoaderFile);
  OsMakes({u"one", loader});
  Settle();
  const uint16_t reused = ListedWithPath(loader);
  ASSERT_TRUE(BootBackup(reused));
  OsDeletes(reused);
  ASSERT_EQ(OsMakes({u"two", disk.partitions.front().ShortPath(kSecondFile)}), reused);
  OsMakes({u"three", disk.partitions.front().ShortPath(kLoaderFile)});
  Boot();
  EXPECT_FALSE(BootBackup(reused));
  ExpectSettled();
}

// Nor does the old backup come back when the new entry goes, also where it took over nothing
// because another loader stands for its disk.
TEST_F(OsActionTest, AnOldBackupUnderANumberThatTheOsUsesAgainDoesNotComeBack) {
  AddSecondPlatformsCategories();
  const Drive& categorys = AddOsDisk(0);
  Drive& disk = AddOsDisk(1);
  Settle();
  OsMakes({u"one", categorys.partitions.front().ShortPath(kLoaderFile)});
  Settle();
  const StoredOption standing{u"os", disk.partitions.front().ShortPath(kLoaderFile)};
  OsMakes(standing);
  Settle();
  // The loader that took over the category's disk leaves the disk's option in its backup.
  const uint16_t reused = ListedWithPath(categorys.partitions.front().ShortPath(kLoaderFile));
  ASSERT_TRUE(BootBackup(reused));
  OsDeletes(reused);
  SetBootOption(reused, {u"waiting", standing.path});
  Numbers order = BootOrder();
  order.insert(order.begin(), reused);
  SetBootOrder(order);
  Settle();
  disk.plugged_in = false;
  Boot();
  EXPECT_EQ(std::ranges::count(ListedBootOptions(), categorys.path, &StoredOption::path), 1);
  ExpectSettled();
}

// A loader by its full path on a category's device takes the category's place, as the OS lists it
// first. The device's own option that it displaces stays, as a spare, in the same boot.
TEST_F(OsActionTest, ALoaderThatTakesACategorysPlaceLeavesTheDeviceASpare) {
  AddSecondPlatformsCategories();
  const Drive& stick = AddStickWithLoader();
  Settle();
  const uint16_t sticks = ListedWithPath(stick.path);
  const StoredOption loader = FullPathLoader(stick);
  OsMakes(loader);
  Boot();
  EXPECT_THAT(BootOption(sticks), HasContentOf(loader));
  const std::vector<StoredOption> listed = ListedBootOptions();
  EXPECT_TRUE(std::ranges::any_of(listed, [&](const StoredOption& option) {
    return option.path == stick.path && option.attributes == 0;
  })) << "the stick has no spare";
  ExpectSettled();
}

// A loader that holds a category's place and is switched off goes with its device, and so does the
// backup of its number.
TEST_F(OsActionTest, NoBackupOutlivesALoaderThatIsSwitchedOffWhenItsDeviceGoes) {
  AddSecondPlatformsCategories();
  Drive& stick = AddStickWithLoader();
  Settle();
  const uint16_t sticks = ListedWithPath(stick.path);
  ASSERT_TRUE(BootBackup(sticks));
  OsMakes(FullPathLoader(stick));
  Settle();
  OsSwitchesOff(sticks);
  Settle();
  stick.plugged_in = false;
  Boot();
  EXPECT_THAT(BackupsWithoutOption(), IsEmpty());
  ExpectSettled();
}

// The option that holds a category's place is settled in one boot, also where the one that held
// it goes: a loader that the OS has switched off takes over the disk, or a spare that the OS has
// switched on leaves with its stick, first in BootOrder or behind the category's own option.
TEST_F(OsActionTest, ACategorysPlaceSettlesInOneBoot) {
  enum Change { kSwitchedOffLoaderTakesTheDisk, kSpareLeavesFirst, kSpareLeavesBehind };
  for (const Change change :
       {kSwitchedOffLoaderTakesTheDisk, kSpareLeavesFirst, kSpareLeavesBehind}) {
    SCOPED_TRACE(change);
    NewMachine();
    AddSecondPlatformsCategories();
    const Drive& disk = AddOsDisk(0);
    Drive& stick = devices.AddUsbStick(1, "ACME", "Stick", "1");
    Drive& spare_stick = devices.AddUsbStick(2, "ACME", "Stick", "2");
    Settle();
    const auto switch_over = [&](uint16_t number) {
      StoredOption option = BootOption(number).value();
      option.attributes ^= kLoadOptionActive;
      SetBootOption(number, option);
    };
    if (change == kSwitchedOffLoaderTakesTheDisk) {
      const StoredOption os{u"os", disk.partitions.front().ShortPath(kLoaderFile)};
      switch_over(OsMakes(os));
      OsDeletes(ListedWithPath(disk.path));
      Boot();
      EXPECT_TRUE(std::ranges::any_of(BootOrder(), [&](uint16_t number) {
        return testing::Value(BootOption(number), HasContentOf(os));
      }));
    } else {
      const uint16_t spare = ListedWithPath(spare_stick.path);
      switch_over(spare);
      if (change == kSpareLeavesFirst) {
        Numbers order = BootOrder();
        std::erase(order, spare);
        order.insert(order.begin(), spare);
        SetBootOrder(order);
      } else {
        Settle();
      }
      stick.plugged_in = spare_stick.plugged_in = false;
      Boot();
      // The DVD drive's and the stick's.
      EXPECT_EQ(std::ranges::count(ListedDescriptions(), u"Slot:  "), 2);
    }
    ExpectSettled();
  }
}

// A placeholder that the OS has rewritten is the OS's, and the category makes another. When the
// device arrives, the one that the OS wrote takes the category's place, and the device's own
// option is a spare beside it.
TEST_F(OsActionTest, APlaceholderThatTheOsRewroteSettlesWhenItsDeviceArrives) {
  AddSecondPlatformsCategories();
  AddOsDisk(0);
  Drive& dvd = devices.AddCdRom(2, "DVD");
  dvd.plugged_in = false;
  Settle();
  const StoredOption written = OsAppends(ListedWithPath(dvd.path), Hex("0102 0300"));
  Settle();
  dvd.plugged_in = true;
  Boot();
  EXPECT_TRUE(std::ranges::any_of(BootOrder(), [&](uint16_t number) {
    return testing::Value(BootOption(number), HasContentOf(written));
  }));
  ExpectSettled();
}

// Nothing is adopted over an entry that an OS has written: when a loader that stood for the disk is
// gone, the disk's own option that comes back is a spare beside the OS's rewritten entry for it.
TEST_F(OsActionTest, AnEntryThatTheOsHasWrittenIsNotAdoptedOver) {
  AddSecondPlatformsCategories();
  Drive& disk = AddOsDisk(0);
  Settle();
  const uint16_t disks = ListedWithPath(disk.path);
  OsReplacesOptionalData(disks, Hex("00"));
  OsMakes({u"os", disk.partitions.front().ShortPath(kLoaderFile)});
  Settle();
  OsReplacesOptionalData(disks, Hex("01"));
  const StoredOption written = BootOption(disks).value();
  disk.partitions.front().volume.files.erase(kLoaderFile);
  Boot();
  EXPECT_THAT(BootOption(disks), HasContentOf(written));
  ExpectSettled();
}

// An entry through a USB stick leaves BootOrder with its stick, and its backup goes with it, also
// where it was a category's option until the OS rewrote it.
TEST_F(OsActionTest, NoBackupOutlivesAnOsEntryWhoseStickGoes) {
  AddSecondPlatformsCategories();
  Drive& stick = devices.AddUsbStick(1, "ACME", "Stick", "1");
  Settle();
  const uint16_t sticks = ListedWithPath(stick.path);
  ASSERT_TRUE(BootBackup(sticks));
  OsReplacesOptionalData(sticks, {});
  stick.plugged_in = false;
  Boot();
  EXPECT_THAT(BootOrder(), testing::Not(Contains(sticks)));
  EXPECT_FALSE(BootBackup(sticks));
  ExpectSettled();
}

// An entry that an OS writes for a category's device, beside the category's own option for it,
// stays the OS's: it is neither moved into the category's number nor made a spare, and one that
// the OS switches off stays off. Where the OS switches the category's option off, the category
// settles in the same boot.
TEST_F(OsActionTest, AnOsEntryForACategorysDeviceStaysTheOss) {
  for (const bool entry_on : {true, false}) {
    for (const bool categorys_on : {true, false}) {
      SCOPED_TRACE(testing::Message()
                   << "entry on " << entry_on << ", category's option on " << categorys_on);
      NewMachine();
      AddSecondPlatformsCategories();
      AddOsDisk(0);
      const Drive& dvd = devices.AddCdRom(2, "DVD");
      Settle();
      const uint16_t dvds = ListedWithPath(dvd.path);
      StoredOption entry{u"DVD", dvd.path, Hex("0102 0300")};
      entry.attributes = entry_on ? kLoadOptionActive : 0;
      const uint16_t own = OsMakes(entry);
      if (!categorys_on) {
        Settle();
        OsSwitchesOff(dvds);
      }
      Boot();
      EXPECT_THAT(BootOption(own), HasContentOf(entry));
      EXPECT_EQ(BootOption(own).value_or(StoredOption{}).attributes, entry.attributes);
      EXPECT_THAT(BootOrder(), Contains(own));
      if (entry_on) EXPECT_EQ(BootOrder().front(), own);
      ExpectSettled();
    }
  }
}

// A device's own option that the OS switches off stays off while its device is there.
TEST_F(OsActionTest, ADevicesOptionThatTheOsSwitchesOffStaysOff) {
  AddSecondPlatformsCategories();
  AddOsDisk(0);
  const Drive& nvme = devices.AddNvmeDisk("NVMe", "1");
  Settle();
  const uint16_t number = ListedWithPath(nvme.path);
  OsSwitchesOff(number);
  Boot();
  EXPECT_THAT(BootOrder(), Contains(number));
  EXPECT_EQ(BootOption(number).value_or(StoredOption{}).attributes, 0u);
  EXPECT_EQ(std::ranges::count(ListedBootOptions(), nvme.path, &StoredOption::path), 1);
  ExpectSettled();
}

// Where the OS has rewritten more than one entry of a category's device, the active one holds the
// category's place, whether or not the stored order knows it yet: a copy of the loader that holds
// the place, while the loader is switched off, or a spare that the OS switches on and rewrites
// beside the category's entry that it has rewritten and switched off.
TEST_F(OsActionTest, ACategorysPlaceGoesToTheActiveEntryThatTheOsRewrote) {
  for (const bool loader : {true, false}) {
    SCOPED_TRACE(loader ? "a copy of the loader" : "a spare");
    NewMachine();
    AddSecondPlatformsCategories();
    const Drive& disk = AddOsDisk(0);
    const Drive& dvd = devices.AddCdRom(2, "DVD");
    Settle();
    uint16_t active = 0;
    if (loader) {
      const StoredOption one = FullPathLoader(disk);
      OsMakes(one);
      Settle();
      const uint16_t first = ListedWithPath(one.path);
      active = OsMakes({one.description, one.path, Hex("0100")});
      OsSwitchesOff(first);
    } else {
      const uint16_t dvds = ListedWithPath(dvd.path);
      OsAppends(dvds, Hex("0102 0300"));
      OsSwitchesOff(dvds);
      Settle();
      uint16_t spare = dvds;
      for (const uint16_t number : BootOrder()) {
        if (number != dvds && BootOption(number).value().path == dvd.path) spare = number;
      }
      ASSERT_NE(spare, dvds);
      StoredOption on = BootOption(spare).value();
      on.attributes |= kLoadOptionActive;
      SetBootOption(spare, on);
      OsAppends(spare, Hex("0405 0600"));
      active = spare;
    }
    Boot();
    EXPECT_EQ(BootOption(active).value_or(StoredOption{}).flags.value_or(0) & kPlatformOption,
              kPlatformOption)
        << "the active entry holds the category's place";
    ExpectSettled();
  }
}

// A loader that waits for a disk goes on waiting while the loader that stands for the disk is
// there, switched off too, even when the disk's entry of a category, which the OS rewrites in the
// meantime, is listed beside them.
TEST_F(OsActionTest, ALoaderWaitsWhileAnotherStandsForItsDisk) {
  AddSecondPlatformsCategories();
  Drive& disk = AddOsDisk(0);
  Settle();
  const uint16_t disks = ListedWithPath(disk.path);
  OsAppends(disks, Hex("0102 0300"));
  Settle();
  Partition& partition = disk.partitions.front();
  partition.volume.files[u"\\EFI\\other\\boot.efi"] = {1};
  const StoredOption standing{u"three", partition.ShortPath(u"\\EFI\\other\\boot.efi")};
  OsMakes(standing);
  Settle();
  OsSwitchesOff(ListedWithPath(standing.path));
  Settle();
  OsAppends(disks, Hex("0405 0600"));
  const StoredOption waiting{u"Linux", standing.path};
  const uint16_t number = OsMakes(waiting);
  Boot();
  EXPECT_THAT(BootOption(number), HasContentOf(waiting));
  ExpectSettled();
}

// A disk without a category that a loader gives back is taken over in the same boot by a loader
// that BootOrder lists behind the one that has gone.
TEST_F(OsActionTest, ADiskWithoutACategoryGivenBackIsTakenOverInTheSameBoot) {
  AddSecondPlatformsCategories();
  AddOsDisk(0);
  Drive& nvme = devices.AddNvmeDisk("NVMe", "1");
  Partition& partition = nvme.AddGptPartition(3);
  partition.volume.files[kLoaderFile] = {1};
  partition.volume.files[u"\\EFI\\other\\boot.efi"] = {1};
  Settle();
  OsMakes({u"other", partition.ShortPath(u"\\EFI\\other\\boot.efi")});
  Settle();
  const StoredOption behind{u"os", partition.ShortPath(kLoaderFile)};
  const uint16_t number = OsMakes(behind, std::nullopt);
  Settle();
  partition.volume.files.erase(u"\\EFI\\other\\boot.efi");
  Boot();
  EXPECT_THAT(BootOption(number), HasContentOf(behind));
  EXPECT_EQ(BootOption(number).value_or(StoredOption{}).flags.value_or(0) & kDeviceTakenOver,
            kDeviceTakenOver);
  ExpectSettled();
}

// When a stick goes whose loader holds the category's place, the spare stick takes the place in
// the same boot, also where BootOrder lists it ahead of the loader.
TEST_F(OsActionTest, ASpareTakesThePlaceOfALoaderWhoseStickGoes) {
  AddSecondPlatformsCategories();
  AddOsDisk(0);
  Drive& stick = AddStickWithLoader();
  const Drive& spare = devices.AddUsbStick(2, "ACME", "Stick", "2");
  Settle();
  OsMakes(FullPathLoader(stick));
  Settle();
  // The spare first, where BootOrder lists it ahead of the loader.
  Numbers order = BootOrder();
  const uint16_t spares = ListedWithPath(spare.path);
  std::erase(order, spares);
  order.insert(order.begin(), spares);
  SetBootOrder(order);
  Settle();
  const uint16_t place = ListedWithPath(FullPathLoader(stick).path);
  stick.plugged_in = false;
  Boot();
  EXPECT_EQ(ListedWithPath(spare.path), place) << "the spare has the category's number";
  EXPECT_EQ(BootOption(place).value_or(StoredOption{}).attributes, kLoadOptionActive);
  ExpectSettled();
}

// A category's entry that carries the OS's arguments keeps them and its place, and a loader by its
// full path that the OS lists ahead of it keeps its own.
TEST_F(OsActionTest, ACategorysEntryKeepsTheOssArgumentsBesideALoaderByItsFullPath) {
  AddSecondPlatformsCategories();
  const Drive& disk = AddOsDisk(0);
  Settle();
  const uint16_t disks = ListedWithPath(disk.path);
  const StoredOption rewritten = OsAppends(disks, Hex("0102 0300"));
  const uint16_t loader = OsMakes(FullPathLoader(disk));
  Boot();
  EXPECT_THAT(BootOption(disks), HasContentOf(rewritten));
  EXPECT_THAT(BootOption(loader), HasContentOf(FullPathLoader(disk)));
  EXPECT_THAT(BootOrder(), testing::IsSupersetOf({loader, disks}));
  EXPECT_EQ(BootOrder().front(), loader);
  ExpectSettled();
}

// A spare of a stick that a loader has taken over stays a spare when the stick that holds the
// category's place goes. Were it to take the place, the loader would take it over a boot later.
TEST_F(OsActionTest, ASpareOfAStickThatALoaderStandsForStaysASpare) {
  const auto [stick, other, sticks, loader] = SettleTakeOverBesideTheCategorysPlace();
  // A spare of the stick, as the firmware leaves one: the stick's option, switched off.
  StoredOption spare = BootBackup(sticks).value();
  spare.attributes &= ~kLoadOptionActive;
  const uint16_t spares = OsMakes(spare, std::nullopt);
  Settle();
  other.plugged_in = false;
  Boot();
  EXPECT_THAT(BootOption(sticks), HasContentOf(loader));
  EXPECT_EQ(BootOption(spares), spare);
  ExpectSettled();
}

// A loader that waits for its stick takes over the stick's option that the loader which stood for
// the stick gives back, not the category's placeholder that BootOrder lists ahead of it.
TEST_F(OsActionTest, AWaitingLoaderTakesOverTheOptionGivenBack) {
  const auto [stick, other, sticks, loader] = SettleTakeOverBesideTheCategorysPlace();
  other.plugged_in = false;
  Settle();
  const uint16_t placeholder = BootOrder().front();
  const std::optional<StoredOption> held = BootOption(placeholder);
  ASSERT_EQ(held.value_or(StoredOption{}).flags.value_or(0) & kPlatformCreated, kPlatformCreated);
  // A second loader on the stick waits while the first stands for it.
  constexpr char16_t kSecondFile[] = u"\\EFI\\two\\boot.efi";
  std::map<std::u16string, Blob>& files = stick.partitions.front().volume.files;
  files[kSecondFile] = {1};
  const StoredOption waiting{u"two", stick.partitions.front().ShortPath(kSecondFile)};
  OsMakes(waiting);
  Settle();
  files.erase(kLoaderFile);
  Boot();
  EXPECT_THAT(BootOption(sticks), HasContentOf(waiting));
  EXPECT_EQ(BootOption(placeholder), held);
  ExpectSettled();
}

// With every entry switched off, the stored order is not taken for a first boot's: an entry that
// the OS then makes first stays ahead of a category's entry that it switches on again.
TEST_F(OsActionTest, AnOrderThatTheOsSwitchesWhollyOffStaysTheOss) {
  AddSecondPlatformsCategories();
  const Drive& disk = AddOsDisk(0);
  const Drive& stick = AddStickWithLoader();
  // With a device of each category, no placeholder stays in the stored order.
  devices.AddCdRom(2, "DVD");
  Settle();
  for (const uint16_t number : BootOrder()) {
    if (BootOption(number).value().attributes & kLoadOptionActive) OsSwitchesOff(number);
  }
  Settle();
  const uint16_t disks = ListedWithPath(disk.path);
  StoredOption on = BootOption(disks).value();
  on.attributes |= kLoadOptionActive;
  SetBootOption(disks, on);
  const uint16_t loader = OsMakes(FullPathLoader(stick));
  Boot();
  const Numbers order = BootOrder();
  EXPECT_LT(std::ranges::find(order, loader), std::ranges::find(order, disks));
  ExpectSettled();
}

// A loader that waits for its disk takes it over in the same boot also where the loader that stood
// for it goes without giving the disk's option back, as when the disk now reports another name.
TEST_F(OsActionTest, AWaitingLoaderTakesOverADiskThatIsGivenNoOptionBack) {
  AddSecondPlatformsCategories();
  AddOsDisk(0);
  Drive& nvme = devices.AddNvmeDisk("NVMe", "1");
  std::map<std::u16string, Blob>& files = nvme.AddGptPartition(3).volume.files;
  constexpr char16_t kSecondFile[] = u"\\EFI\\two\\boot.efi";
  files[kLoaderFile] = files[kSecondFile] = {1};
  Settle();
  OsMakes({u"one", nvme.partitions.front().ShortPath(kLoaderFile)});
  Settle();
  const StoredOption waiting{u"two", nvme.partitions.front().ShortPath(kSecondFile)};
  const uint16_t waits = OsMakes(waiting);
  Settle();
  files.erase(kLoaderFile);
  nvme.model = "Renamed";
  Boot();
  EXPECT_THAT(BootOption(waits), HasContentOf(waiting));
  EXPECT_EQ(BootOption(waits).value_or(StoredOption{}).flags.value_or(0) & kDeviceTakenOver,
            kDeviceTakenOver);
  ExpectSettled();
}

}  // namespace
}  // namespace qv::boot_order
