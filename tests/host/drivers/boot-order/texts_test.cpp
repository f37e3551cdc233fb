// The marshal and Disk0Map texts, on both paths.
#include "tests/host/drivers/boot-order/fixture.h"

namespace qv::boot_order {
namespace {

using Disk0Map = Listeners::Disk0Map;
using testing::Pair;

constexpr uint32_t kLegacyItem = 124;
constexpr uint32_t kUefiItem = 125;
constexpr Guid kUefiReady = "55E74ABC-B433-4BD1-8B98-EFBDCBD9E85A"_guid;
constexpr Guid kLegacyReady = "680FD8D3-F70B-44A3-994A-892D2A242906"_guid;

class TextsTest : public SequaraTest {
 protected:
  BootCategoryNode& AddNamedCategory(uint16_t port, uint16_t index) {
    BootCategoryNode& node = AddCategory(port + 1, SataPath(port));
    node.marshal_name = u"HDD:SATA";
    node.marshal_index = index;
    return node;
  }

  void BootFast(bool legacy_support) {
    firmware.hardware.cmos[0xEB] = 1;
    PowerOn();
    if (legacy_support) firmware.protocols.InstallMarker<LegacySupportProtocol>();
    ASSERT_OK(firmware.Load<Sequara>());
    Trigger();
  }
};

TEST_F(TextsTest, EntriesWithoutANodeAreNamedByTheirDeviceAndCountedAcrossBothOrders) {
  has_legacy_bios = true;
  bios.SetDrive(19, devices.AddUsbStick(1, "ACME", "Stick"));
  Drive& usb_dvd = devices.AddUsbStick(2, "ACME", "DVD");
  usb_dvd.peripheral_type = 5;
  bios.SetDrive(18, usb_dvd);
  devices.AddCdRom(1, "DVD");
  bios.SetDrive(1, devices.AddSataDisk(0, "SSD"));
  devices.AddNetworkCard(u"NIC");
  bios.SetEntry(21, BbsDeviceType::kEmbeddedNetwork, kNetworkSlot);
  bios.SetEntry(22, BbsDeviceType::kBootEntryVector, kNetworkSlot);
  ListBootOption(20, Plain(20));
  Boot();
  BootOrderRecord order = UefiOrder();
  order.enabled[1] = false;
  SetUefiOrder(order);
  Boot();

  const std::u16string uefi =
      u"UNKNOWN:EXPANSION\nHDD:EXPANSION:1(Disabled)\nCDROM:EXPANSION\nCDROM:EXPANSION\n"
      u"HDD:EXPANSION:2\nNETWORK IPV4:EXPANSION:1\n";
  const std::u16string legacy =
      u"HDD:EXPANSION:3\nCDROM:EXPANSION\nHDD:EXPANSION:4\nHDD:EXPANSION:5\nNETWORK:EXPANSION:1\n";
  EXPECT_THAT(listeners.setting_strings,
              ElementsAre(Pair(kLegacyItem, legacy), Pair(kUefiItem, uefi)));
  EXPECT_EQ(Setting(u"UEFI_STRING_MARSHAL"), Utf16Z(uefi));
  EXPECT_EQ(Setting(u"LEGACY_STRING_MARSHAL"), Utf16Z(legacy));
}

TEST_F(TextsTest, NodesOfOneNameAreNumberedByIndexAndOnlyOnceWhileTheOrdinalsRunOn) {
  AddNamedCategory(0, 9);
  AddNamedCategory(1, 4);
  AddNamedCategory(2, 0);
  devices.AddSataDisk(0, "SSD");
  devices.AddSataDisk(5, "Other");
  Boot();
  EXPECT_EQ(listeners.setting_strings[kUefiItem],
            u"HDD:SATA:2\nHDD:SATA:1\nHDD:SATA\nHDD:EXPANSION:1\n");
  EXPECT_THAT(boot_list.uefi.front().node.marshal_name, IsText(u"HDD:SATA:2"));

  Trigger();
  EXPECT_EQ(listeners.setting_strings[kUefiItem],
            u"HDD:SATA:2\nHDD:SATA:1\nHDD:SATA\nHDD:EXPANSION:2\n");
}

TEST_F(TextsTest, OfTwoNodesOnOnePathTheHigherOptionNumberGetsTheFirstOrdinal) {
  AddNamedCategory(0, 1);
  BootCategoryNode& second = AddNamedCategory(0, 1);
  second.key = second.sort_key = 2;
  Boot();
  EXPECT_EQ(listeners.setting_strings[kUefiItem], u"HDD:SATA:2\nHDD:SATA:1\n");
}

TEST_F(TextsTest, Disk0MapListsTheFullPathsAndAnEmptyOrderPublishesNothing) {
  Boot();
  EXPECT_THAT(listeners.setting_strings, IsEmpty());
  EXPECT_THAT(listeners.disk0_maps, IsEmpty());

  const Drive& disk = AddOsDisk(0);
  const Blob short_path = disk.partitions.front().ShortPath(kLoaderFile);
  ListBootOption(8, {u"OS", short_path});
  ListBootOption(9, Plain(9));
  Settle();
  const Blob text =
      Utf16Z(PathText(Path(disk.path, short_path)) + u"\r\n\t" + PathText(Plain(9).path));
  EXPECT_EQ(Setting(u"QV_Disk0MapForUefiBootOrder"), text);
  EXPECT_THAT(listeners.disk0_maps, ElementsAre(Disk0Map{0, text}));
}

TEST_F(TextsTest, TheFastPathPublishesWhatWasStoredAndWritesNothing) {
  ListBootOption(1, Plain(1));
  Boot();
  devices.AddSataDisk(0, "New");
  const auto store = [&](std::u16string_view name, Blob text) {
    firmware.variables.Set(name, kSettingsVariableGuid, std::move(text));
  };
  store(u"UEFI_STRING_MARSHAL", Utf16(u"no terminator"));
  store(u"LEGACY_STRING_MARSHAL", Utf16Z(u"legacy"));
  store(u"QV_Disk0MapForUefiBootOrder", Utf16Z(u"U"));
  store(u"QV_Disk0MapForLegacyBootOrder", Utf16Z(u"L"));

  BootFast(false);
  EXPECT_THAT(listeners.setting_strings, ElementsAre(Pair(kUefiItem, u"no terminator")));
  EXPECT_THAT(listeners.disk0_maps,
              ElementsAre(Disk0Map{1, Utf16Z(u"L")}, Disk0Map{0, Utf16Z(u"U")}));
  const std::vector<Guid>& history = firmware.protocols.history();
  EXPECT_THAT(std::vector(history.end() - 2, history.end()), ElementsAre(kUefiReady, kLegacyReady));
  EXPECT_THAT(firmware.variables.writes, IsEmpty());

  BootFast(true);
  EXPECT_EQ(listeners.setting_strings[kLegacyItem], u"legacy");
}

TEST_F(TextsTest, AFastPathThatRunsOutOfMemoryWritesNothingAndPublishesNoPartOfAText) {
  ListBootOption(1, Plain(1));
  Boot();
  const std::u16string whole = listeners.setting_strings.at(kUefiItem);
  for (size_t n = 1; n == 1 || firmware.memory.allocation_failed(); ++n) {
    firmware.hardware.cmos[0xEB] = 1;
    PowerOn();
    ASSERT_OK(firmware.Load<Sequara>());
    firmware.memory.FailAllocation(n);
    Trigger();
    EXPECT_THAT(firmware.variables.writes, IsEmpty()) << n;
    EXPECT_THAT(listeners.setting_strings, testing::Each(Pair(kUefiItem, whole))) << n;
  }
}

}  // namespace
}  // namespace qv::boot_order
