#include "lib/boot-manager/bbs.h"
#include "tests/host/lib/boot-manager/refresh_fixture.h"

namespace qv::fake {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum BbsDeviceType;

StoredOption Legacy(const std::string& name, BbsDeviceType type, const Blob& device, uint8_t index,
                    uint32_t flags = kFixed, uint16_t status_flags = 0) {
  const Blob node = PathWithTail(BbsNode{.device_type = type, .status_flags = status_flags},
                                 BlobAt(name.c_str(), name.size() + 1));
  return {{name.begin(), name.end()}, Path(node, device), {index, 0}, flags};
}

class LegacyRefreshTest : public RefreshFixture {
 protected:
  LegacyRefreshTest() { platform.legacy = {BootList::MakeCategory(kKey, disk.path)}; }

  void RefreshLegacy() {
    PowerOn();
    EXPECT_OK(LegacyRefreshHook());
  }

  Drive& disk = devices.AddSataDisk(2, "Disk");
  NetworkCard& card = devices.AddNetworkCard(u"");
  const Blob network_path = Path(card.slot.path(), Ipv4Node{});
};

TEST_F(LegacyRefreshTest, AnEntryIsNamedByItsStringsOrElseByItsType) {
  const std::string long_text(70, 'x');
  const std::tuple<BbsDeviceType, std::string, std::string, std::u16string> cases[] = {
      {kHardDisk, "Maker", "Model", u"Maker: Model"},
      {kHardDisk, "", "Model", u"Model"},
      {kHardDisk, "Maker", "", u"Maker"},
      {kBootEntryVector, "", "", u"BEVe"},
      {BbsDeviceType{9}, "", "", u"Unknown"},
      {kHardDisk, long_text, "Model", std::u16string(59, u'x') + u":"},
  };
  for (const auto& [type, manufacturer, description, name] : cases) {
    const BbsEntry& entry = bios.SetEntry(1, type, kSataSlot, description, manufacturer);
    bios.Install();
    EXPECT_THAT(BuildLegacyOptionName(entry), IsText(name));
  }
  BbsEntry& entry = bios.SetEntry(1, kHardDisk, kSataSlot, "Once");
  entry.manufacturer = entry.description;
  bios.Install();
  EXPECT_THAT(BuildLegacyOptionName(entry), IsText(u"Once"));
}

TEST_F(LegacyRefreshTest, EveryBootDeviceThatCanBeFoundGetsOneOption) {
  const Drive& nvme = devices.AddNvmeDisk("NVMe", "1", 2);
  const Drive& cd = devices.AddCdRom(3, "CD");
  bios.SetDrive(1, disk).status_flags = 0x0A00;
  bios.SetDrive(2, nvme).boot_priority = 0;
  bios.SetDrive(3, cd);
  bios.SetDrive(4, cd).boot_priority = 0xFFFD;
  bios.SetDrive(5, cd).ibv2 = 1;
  bios.SetDrive(19, devices.AddUsbStick(0, "", "Stick"));
  bios.SetEntry(21, kEmbeddedNetwork, card.slot);
  bios.SetEntry(22, kBootEntryVector, card.slot);
  bios.SetEntry(23, kEmbeddedNetwork, {9});

  RefreshLegacy();

  EXPECT_THAT(
      ListedBootOptions(),
      ElementsAre(
          Legacy("Disk", kHardDisk, disk.path, 1, kFixed, 0x0A00),
          Legacy("NVMe", kHardDisk, nvme.path, 2), Legacy("CD", kCdRom, cd.path, 3, kRemovable),
          Legacy("Stick", kHardDisk, Path(kUsbSlot.path(), Hex("03050600FFFF 7FFF0400")), 19),
          Legacy("Network", kEmbeddedNetwork, network_path, 21),
          Legacy("BEVe", kBootEntryVector, card.slot.path(), 22)));
  Boot();
  ExpectSettled();
}

TEST_F(LegacyRefreshTest, OnlyCardsWithAnOptionRomAreConnected) {
  PowerOn();
  const Handle with_rom = devices.ControllerHandle(card.slot);
  bios.option_roms = {with_rom};
  EXPECT_OK(LegacyRefreshHook());
  ASSERT_EQ(firmware.protocols.connections.size(), 2);  // The root bridge is the first.
  EXPECT_EQ(firmware.protocols.connections[1].controller, with_rom);
}

TEST_F(LegacyRefreshTest, AnOptionKeepsItsNumberWhileItsDeviceIsRecognised) {
  ListBootOption(7, Legacy("Disk", kHardDisk, disk.path, 1));
  ListBootOption(8, Legacy("PXE", kEmbeddedNetwork, network_path, 21));
  bios.SetDrive(2, disk);
  bios.SetEntry(22, kEmbeddedNetwork, card.slot, "PXE");
  RefreshLegacy();
  bios.SetEntry(22, kEmbeddedNetwork, card.slot, "PXE v2");
  RefreshLegacy();
  bios.table[22].status_flags = 1;
  RefreshLegacy();

  EXPECT_THAT(BootOrder(), ElementsAre(7, 8));
  EXPECT_THAT(ListedBootOptions(),
              ElementsAre(Legacy("Disk", kHardDisk, disk.path, 2),
                          Legacy("PXE v2", kEmbeddedNetwork, network_path, 22, kFixed, 1)));
}

TEST_F(LegacyRefreshTest, OptionsThatNameNoDeviceLeaveBothOrders) {
  bios.SetDrive(1, disk);
  bios.SetDrive(9, disk).boot_priority = kBbsDoNotBootFrom;
  bios.SetEntry(21, kEmbeddedNetwork, card.slot);
  StoredOption without_index = Legacy("Disk", kHardDisk, disk.path, 1);
  without_index.optional_data.clear();
  ListBootOption(2, Legacy("Former disk", kHardDisk, disk.path, 1));
  ListBootOption(3, Legacy("Disk", kHardDisk, disk.path, 29));
  ListBootOption(4, Legacy("Network", kEmbeddedNetwork, network_path, 21));
  ListBootOption(5, Legacy("Disk", kHardDisk, disk.path, 9));
  ListBootOption(6, without_index);
  ListBootOption(7, Legacy("Network", kBootEntryVector, network_path, 21));
  firmware.variables.Set(kLegacyBootOrderVariable, OrderOf(BootOrder()));

  PowerOn();
  bios.table_status = Status::kDeviceError;
  Ignore(LegacyRefreshHook());
  EXPECT_THAT(firmware.variables.writes, IsEmpty());

  // Nor is an option that the store cannot read just now proved wrong.
  bios.table_status = Status::kSuccess;
  PowerOn();
  firmware.variables.FailReadsOf(BootName(3));
  Ignore(LegacyRefreshHook());
  EXPECT_TRUE(BootOption(3));
  EXPECT_THAT(BootOrder(), testing::Contains(3));

  RefreshLegacy();
  EXPECT_THAT(BootOrder(), ElementsAre(4, 0));
  EXPECT_THAT(OptionsIn(*firmware.variables.Value(kLegacyBootOrderVariable)), ElementsAre(4));
  for (const uint16_t number : {2, 3, 5, 6, 7}) EXPECT_FALSE(BootOption(number)) << number;
}

TEST_F(LegacyRefreshTest, AdoptedOptionsFollowTheirDeviceAndTheirNode) {
  const StoredOption adopted = Legacy("Disk", kHardDisk, disk.path, 1, kAdopted);
  const StoredOption renamed = Legacy("Former name", kHardDisk, disk.path, 1, kAdopted);
  const StoredOption placeholder =
      Legacy("", kUnknown, disk.path, 0xFF, kAdopted | kPlatformCreated);
  StoredOption inactive = adopted;
  inactive.attributes = 0;
  enum Has { kDevice = 1, kNode = 2, kBackup = 4 };
  struct Case {
    const char* what;
    StoredOption before;
    int has;
    std::optional<StoredOption> after;
  };
  const Case cases[] = {
      {"present", adopted, kDevice | kNode, adopted},
      {"renamed", renamed, kDevice | kNode, adopted},
      {"node gone", adopted, kDevice, std::nullopt},
      {"gone", adopted, kNode | kBackup, placeholder},
      {"gone with its node", adopted, kBackup, std::nullopt},
      {"gone, nothing to restore", adopted, kNode, adopted},
      {"second of its category, gone", inactive, kNode, std::nullopt},
  };
  bios.SetEntry(21, kEmbeddedNetwork, card.slot);
  for (const auto& [what, before, has, after] : cases) {
    SCOPED_TRACE(what);
    firmware.ReplaceMachine();
    ListBootOption(7, before);
    if (has & kBackup) SetBootBackup(7, placeholder);
    bios.SetDrive(1, disk).boot_priority = has & kDevice ? 0 : kBbsIgnoreEntry;
    platform.legacy.front().node.own_option = has & kNode;
    RefreshLegacy();
    EXPECT_EQ(BootOption(7), after);
    EXPECT_EQ(BootOrder().size(), after || (has & kDevice) ? 2 : 1);
    EXPECT_FALSE(BootBackup(7));
  }
}

}  // namespace
}  // namespace qv::fake
