// What becomes of the entries that an OS writes, on a board with categories for its SATA disk, its
// optical drive and its USB sticks: the disk's option is 1, the placeholders 0 and 2.
#include <random>

#include "tests/host/drivers/boot-order/fixture.h"

namespace qv::boot_order {
namespace {

class OsEntriesTest : public SequaraTest {
 protected:
  OsEntriesTest() { SettleBoard(); }

  // Starts again with a new machine, which has settled.
  void SettleBoard() {
    NewMachine();
    next_number = 3;
    AddCategory(1, SataPath(0));
    AddCategory(2, SataPath(1), kRemovableCategory);
    AddCategory(3, kUsbSlot.path(), kRemovableCategory);
    disk = &AddOsDisk(0);
    Settle();
    ASSERT_THAT(BootOrder(), ElementsAre(1, 0, 2));
  }

  // As efibootmgr makes it: a new number, first in BootOrder.
  uint16_t MakeEntry(const char16_t* label) {
    const uint16_t number = next_number++;
    SetBootOption(number, {label, LoaderPath()});
    Numbers order = BootOrder();
    order.insert(order.begin(), number);
    SetBootOrder(order);
    return number;
  }

  Blob LoaderPath() const { return disk->partitions.front().ShortPath(kLoaderFile); }

  Drive* disk;
  uint16_t next_number = 3;
};

// The first of them takes over the disk, and so its number and place. The others keep theirs, and
// the placeholders stay behind them, also once a stick has come into its own.
TEST_F(OsEntriesTest, EntriesForOneFileKeepTheOrderThatTheOsGaveThem) {
  struct Case {
    std::vector<const char16_t*> labels;
    std::vector<std::u16string> listed;
    Numbers order;
  };
  for (const auto& [labels, listed, order] :
       {Case{{u"one", u"two"}, {u"one", u"two", u"Slot:  ", u"Slot:  "}, {3, 1, 0, 2}},
        Case{{u"one", u"two", u"three"},
             {u"two", u"one", u"three", u"Slot:  ", u"Slot:  "},
             {4, 3, 1, 0, 2}}}) {
    SCOPED_TRACE(testing::PrintToString(listed));
    SettleBoard();
    for (const char16_t* label : labels) MakeEntry(label);
    Settle();
    EXPECT_THAT(ListedDescriptions(), ElementsAreArray(listed));
    EXPECT_THAT(BootOrder(), ElementsAreArray(order));
    EXPECT_EQ(OptionsIn(UefiOrder()), order);

    devices.AddUsbStick(1, "ACME", "Stick", "1");
    Settle();
    EXPECT_THAT(BootOrder(), ElementsAreArray(order));
    EXPECT_EQ(BootOption(2).value().description, u"ACME Stick 1");
  }
}

// The OS has put the new entry first, but only 25 find room in the stored order. Nothing else has
// changed, so BootOrder stays as the OS wrote it.
TEST_F(OsEntriesTest, AnEntryThatFindsNoRoomMovesNoStoredOne) {
  for (uint16_t number = 3; number < 25; ++number) ListBootOption(number, Plain(number));
  Settle();
  const Numbers stored = OptionsIn(UefiOrder());
  ASSERT_EQ(stored.size(), 25);
  ListBootOption(40, Plain(40));
  Numbers order = BootOrder();
  std::rotate(order.begin(), order.end() - 1, order.end());
  SetBootOrder(order);
  Settle();
  EXPECT_EQ(OptionsIn(UefiOrder()), stored);
  EXPECT_EQ(BootOrder(), order);
}

// Identical twins become one, and the disk's option comes back in its number and place once the
// loader is gone.
TEST_F(OsEntriesTest, TwinsMergeAndTheDiskComesBackWhenTheirFileGoes) {
  const StoredOption disk_option = BootOption(1).value();
  MakeEntry(u"os");
  MakeEntry(u"os");
  Settle();
  EXPECT_THAT(ListedDescriptions(), ElementsAre(u"os", u"Slot:  ", u"Slot:  "));
  EXPECT_THAT(BootOrder(), ElementsAre(1, 0, 2));

  disk->partitions.front().volume.files.erase(kLoaderFile);
  Settle();
  EXPECT_THAT(BootOrder(), ElementsAre(1, 0, 2));
  EXPECT_THAT(BootOption(1), Optional(disk_option));
  EXPECT_FALSE(BootBackup(1));
}

// An OS may write any arguments after an entry's body, the firmware's own trailer included.
TEST_F(OsEntriesTest, TheDisksEntryKeepsItsPlaceWhateverArgumentsTheOsGivesIt) {
  std::mt19937 random(7);
  Blob body = firmware.variables.Data(BootName(1), kGlobalVariableGuid);
  for (int i = 0; i < 4096; ++i) body.push_back(static_cast<uint8_t>(random()));
  firmware.variables.Set(BootName(1), kGlobalVariableGuid, body);
  Settle();
  // The disk's own option comes back too, switched off, as a second device of the category.
  EXPECT_THAT(BootOrder(), ElementsAre(1, 0, 2, 3));
  EXPECT_THAT(BootOption(3),
              Optional(testing::AllOf(testing::Field(&StoredOption::description, u"SSD0 "),
                                      testing::Field(&StoredOption::attributes, 0))));
  const StoredOption rewritten = BootOption(1).value();
  EXPECT_EQ(rewritten.description, u"SSD0 ");
  // What the OS reads back as the entry's optional data.
  EXPECT_EQ(rewritten.optional_data, StoredOption::From(body).optional_data);
}

// Each of them is dropped on the way, but BootOrder is written once for all of them.
TEST_F(OsEntriesTest, AnOrderOfEntriesThatDoNotExistIsMendedInOneWrite) {
  Numbers order;
  for (uint16_t number = 0x100; order.size() < 2048; ++number) order.push_back(number);
  order[500] = 1;
  order[1000] = 0;
  order[2047] = 2;
  SetBootOrder(order);
  PowerOn();
  RunFullPath();
  EXPECT_THAT(BootOrder(), ElementsAre(1, 0, 2));
  EXPECT_EQ(std::ranges::count(firmware.variables.WrittenNames(), u"BootOrder"), 1);
}

// An OS may copy an entry of the firmware's byte for byte, and the copy is the OS's.
TEST_F(OsEntriesTest, AnOssCopyOfTheDisksEntryStays) {
  SetBootOption(5, BootOption(1).value());
  SetBootOrder({1, 5, 0, 2});
  Settle();
  EXPECT_THAT(BootOrder(), ElementsAre(1, 5, 0, 2));
  EXPECT_EQ(BootOption(5), BootOption(1));
}

}  // namespace
}  // namespace qv::boot_order
