// The platform's categories and the options that stand for them.
#include "tests/host/drivers/boot-order/fixture.h"

namespace qv::boot_order {
namespace {

using CategoryTest = SequaraTest;

StoredOption NodeOption(Blob path, uint32_t flags) {
  StoredOption option =
      AutoCreated(u"Slot:  ", std::move(path), flags | kPlatformOption | kPlatformCreated);
  option.attributes = 0;
  return option;
}

TEST_F(CategoryTest, ACategoryKeepsItsPlaceAndStateWhileItsDeviceComesAndGoes) {
  const StoredOption placeholder = NodeOption(kUsbSlot.path(), kRemovable | PlatformKey(7));
  Drive& stick = SettleCategoryWithoutItsStick();
  EXPECT_THAT(BootOption(0), Optional(placeholder));

  SetUefiOrder(Edited({0, 5}, {1, 2}, {0, 1}));
  stick.plugged_in = true;
  Boot();
  EXPECT_THAT(BootOrder(), ElementsAre(0, 5));
  EXPECT_THAT(BootOption(0), Optional(AutoCreated(u"ACME Stick 1", stick.path,
                                                  kPlatformOption | kRemovable | PlatformKey(7))));
  EXPECT_THAT(BootBackup(0), Optional(placeholder));
  EXPECT_FALSE(BootOption(1)) << "the number that the stick had at first";

  // Without its backup the placeholder is made afresh.
  firmware.variables.Erase(BootBackupName(0), kSettingsVariableGuid);
  stick.plugged_in = false;
  Boot();
  EXPECT_THAT(BootOption(0), Optional(placeholder));
  EXPECT_EQ(BlobOf(UefiOrder()), BlobOf(Edited({0, 5}, {1, 2}, {0, 1})));
}

TEST_F(CategoryTest, ASecondDeviceIsAnInactiveSpareUntilTheFirstGoes) {
  AddCategory(7, kUsbSlot.path(), kRemovableCategory);
  Drive& first = devices.AddUsbStick(1, "ACME", "Stick", "1");
  const Drive& second = devices.AddUsbStick(2, "ACME", "Stick", "2");
  Settle();
  StoredOption spare =
      AutoCreated(u"ACME Stick 2", second.path, kPlatformOption | kRemovable | PlatformKey(7));
  spare.attributes = 0;
  EXPECT_THAT(BootOption(1), Optional(spare));
  EXPECT_THAT(OptionsIn(UefiOrder()), ElementsAre(2));

  first.plugged_in = false;
  Boot();
  spare.attributes = 1;
  EXPECT_THAT(BootOrder(), ElementsAre(2));
  EXPECT_THAT(BootOption(2), Optional(spare));
}

TEST_F(CategoryTest, ANodeAdoptsOnlyTheMediaThatItsMaskAllows) {
  for (const uint8_t mask : {kRemovableCategory, kFixedCategory, kAnyCategory}) {
    NewMachine();
    AddCategory(1, SataPath(0), mask);
    devices.AddSataDisk(0, "SSD");
    Settle();
    EXPECT_EQ(BootOption(1).value().description, mask == kRemovableCategory ? u"Slot:  " : u"SSD ");
    EXPECT_EQ(BootOption(0).has_value(), mask == kRemovableCategory);
  }
}

TEST_F(CategoryTest, TheFirstOrderIsByExchangedSortKeysAndNodeOptionsComeABootLater) {
  firmware.variables.Erase(kUefiBootOrderVariable);
  for (const uint16_t port : {0, 1, 2, 3}) devices.AddSataDisk(port, "SSD");
  AddCategory(1, SataPath(1)).sort_key = 5;
  AddCategory(2, SataPath(2)).sort_key = 5;
  AddCategory(3, SataPath(3)).sort_key = 4;
  AddCategory(4, SataPath(4)).sort_key = 1;
  Boot();
  EXPECT_THAT(BootOrder(), ElementsAre(3, 2, 1, 0));
  EXPECT_THAT(ListedDescriptions(), testing::Each(u"SSD "));

  Boot();
  EXPECT_THAT(ListedDescriptions(), Contains(u"Slot:  ").Times(1));
  EXPECT_EQ(UefiOrder().count, 5);
}

TEST_F(CategoryTest, TheDefaultOrderLeavesOutASecondLoaderOnACategorysDisk) {
  AddCategory(1, SataPath(0));
  const Blob path = AddOsDisk(0).partitions.front().ShortPath(kLoaderFile);
  Boot();
  ListBootOption(7, {u"First", path});
  ListBootOption(8, {u"Second", path, {1}});
  ListBootOption(9, Plain(9));
  SetUefiOrder(OrderOf({}));
  Boot();
  EXPECT_THAT(OptionsIn(UefiOrder()), ElementsAre(1, 9));
  EXPECT_THAT(ListedDescriptions(), ElementsAre(u"First", u"Plain", u"Second"));
}

TEST_F(CategoryTest, ADisabledNodeDisablesTheOptionsItCoversUnlessTheyAreExcluded) {
  BootCategoryNode& node = AddCategory(1, kSataSlot.path());
  node.own_option = node.node_enabled = false;
  devices.AddSataDisk(0, "Covered");
  devices.AddSataDisk(1, "Excluded");
  devices.AddCdRom(2, "Removable");
  boot_list.excluded_descriptions = {u"Excluded "};
  Settle();
  EXPECT_THAT(ListedDescriptions(), ElementsAre(u"Removable ", u"Excluded ", u"Covered "));
  EXPECT_EQ(UefiOrder().count, 2);
  EXPECT_EQ(BootOption(1).value().flags, kFixed | kDisabledByUser);

  node.own_option = node.node_enabled = true;
  Boot();
  EXPECT_THAT(
      ListedBootOptions(),
      Contains(AutoCreated(u"Covered ", SataPath(0), kPlatformOption | kFixed | PlatformKey(1))));
}

// The flag is the node's doing, and only the node undoes it: an option that no node covers keeps
// its own.
TEST_F(CategoryTest, ANodeWithoutAnOptionOfItsOwnThatIsSwitchedOnAgainEnablesWhatItCovers) {
  for (const OptionKind kind : {OptionKind::kUefi, OptionKind::kLegacy}) {
    SCOPED_TRACE(kind == OptionKind::kUefi ? "UEFI" : "legacy");
    NewMachine();
    has_legacy_bios = true;
    BootCategoryNode& node = AddCategory(1, kSataSlot.path(), kFixedCategory, kind);
    node.own_option = false;
    bios.SetDrive(1, devices.AddSataDisk(0, "Covered"));
    // Removable, so not covered. It keeps the orders from being rebuilt when they lose the rest.
    bios.SetDrive(2, devices.AddCdRom(1, "Disc"));
    const StoredOption uncovered{u"Plain", Plain(5).path, {}, kDisabledByUser};
    ListBootOption(5, uncovered);
    Settle();
    const auto covered_entries = [&] {
      Numbers entries = OptionsIn(kind == OptionKind::kUefi ? UefiOrder() : LegacyOrder());
      std::erase_if(entries, [](uint16_t number) {
        return !BootOption(number).value().description.starts_with(u"Covered");
      });
      return entries;
    };
    ASSERT_EQ(covered_entries().size(), 1);
    const uint16_t covered = covered_entries().front();
    const uint32_t flags = BootOption(covered).value().flags.value();

    node.node_enabled = false;
    Settle();
    EXPECT_EQ(BootOption(covered).value().flags, flags | kDisabledByUser);
    EXPECT_THAT(covered_entries(), IsEmpty());

    node.node_enabled = true;
    Settle();
    EXPECT_EQ(BootOption(covered).value().flags, flags);
    EXPECT_THAT(covered_entries(), ElementsAre(covered));
    EXPECT_THAT(BootOption(5), Optional(uncovered));
  }
}

TEST_F(CategoryTest, TheOptionOfANodeThatIsSwitchedOffIsDeleted) {
  BootCategoryNode& node = AddCategory(1, SataPath(1));
  AddCategory(2, SataPath(2));
  Settle();
  node.node_enabled = false;
  Boot();
  EXPECT_FALSE(BootOption(0));
  EXPECT_THAT(BootOrder(), ElementsAre(1));
  EXPECT_THAT(OptionsIn(UefiOrder()), ElementsAre(1));
}

TEST_F(CategoryTest, ASecondTriggerEnumeratesNothingAndDeletesNothing) {
  AddCategory(1, SataPath(0));
  AddCategory(2, SataPath(1));
  devices.AddSataDisk(0, "SSD");
  Settle();
  const auto before = AllVariables();
  firmware.variables.Set(kBootOptionsVariable, {.network_boot = 0});
  devices.AddNetworkCard(u"NIC");
  Boot();

  firmware.variables.SetData(kBootOptionsVariable, before.at(u"QV_BootOptions"));
  Trigger();
  EXPECT_THAT(ListedDescriptions(), ElementsAre(u"SSD ", u"Slot:  "));
  EXPECT_EQ(BlobOf(UefiOrder()), before.at(u"QV_UefiBootOrder"));
}

TEST_F(CategoryTest, ALoaderThatTookOverANodesPlaceIsNeitherOverwrittenNorDeleted) {
  BootCategoryNode& node = AddCategory(1, kSataSlot.path());
  AddCategory(2, kUsbSlot.path());
  const Drive& disk = AddOsDisk(0);
  Settle();
  ListBootOption(9, {u"OS", disk.partitions.front().ShortPath(kLoaderFile)});
  Settle();
  ASSERT_THAT(ListedDescriptions(), ElementsAre(u"OS", u"Slot:  "));

  devices.AddSataDisk(1, "Second");
  Settle();
  EXPECT_THAT(ListedDescriptions(), ElementsAre(u"OS", u"Slot:  ", u"Second "));

  node.node_enabled = false;
  Boot();
  EXPECT_THAT(ListedDescriptions(), Contains(u"OS"));
}

TEST_F(CategoryTest, LoadersWithFullPathsStayActiveWhereverTheOsListsThem) {
  AddCategory(1, SataPath(0));
  const Drive& disk = AddOsDisk(0);
  const auto loader = [&](const char16_t* name) {
    return StoredOption{name, Path(disk.path, disk.partitions.front().ShortPath(name))};
  };
  Settle();
  SetBootOption(7, loader(u"A"));
  SetBootOption(8, loader(u"B"));
  SetBootOrder({7, 1, 8});
  Settle();
  SetBootOption(9, loader(u"C"));
  SetBootOrder({9, 1, 8});
  Settle();
  EXPECT_THAT(ListedDescriptions(), ElementsAre(u"C", u"A", u"B", u"SSD0 "));
  EXPECT_THAT(OptionsIn(UefiOrder()), ElementsAre(9, 1, 8));
}

TEST_F(CategoryTest, ADeviceIsListedThoughTheOsHasUnlistedItsNodesNumber) {
  AddCategory(1, SataPath(0));
  devices.AddSataDisk(0, "SSD");
  Settle();
  ListBootOption(5, Plain(5));
  SetBootOrder({5});
  Boot();
  EXPECT_THAT(ListedDescriptions(), ElementsAre(u"Plain", u"SSD "));
}

TEST_F(CategoryTest, LegacyNodesAdoptByPortOrControllerAndOtherwiseHoldTheirPlace) {
  has_legacy_bios = true;
  AddCategory(1, SataPath(1), kFixedCategory, OptionKind::kLegacy);
  AddCategory(2, SataPath(2), kFixedCategory, OptionKind::kLegacy);
  AddCategory(3, kUsbSlot.path(), kFixedCategory, OptionKind::kLegacy);
  bios.SetDrive(19, devices.AddUsbStick(1, "ACME", "Stick"));
  bios.SetDrive(3, devices.AddCdRom(2, "DVD"));
  bios.SetDrive(2, devices.AddSataDisk(1, "SSD"));
  Settle();

  std::vector<StoredOption> entries;
  for (const uint16_t number : OptionsIn(LegacyOrder())) entries.push_back(*BootOption(number));
  ASSERT_EQ(entries.size(), 4);
  EXPECT_EQ(entries[0].description, u"SSD");
  EXPECT_EQ(entries[0].flags, kPlatformOption | kFixed | PlatformKey(1));
  EXPECT_EQ(
      entries[1],
      (StoredOption{u"Slot:  ", Join({Hex("05 01 0900 FFFF 0000 00"), SataPath(2)}), Hex("FFFF"),
                    kPlatformOption | kPlatformCreated | kFixed | PlatformKey(2), 0}));
  EXPECT_EQ(entries[2].description, u"Stick");
  EXPECT_EQ(entries[2].flags, kPlatformOption | kFixed | PlatformKey(3));
  EXPECT_EQ(entries[3].description, u"DVD");
  EXPECT_EQ(entries[3].flags, kRemovable);
}

}  // namespace
}  // namespace qv::boot_order
