#include "qv/settings.h"
#include "tests/host/lib/boot-manager/refresh_fixture.h"

namespace qv::fake {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class RefreshTest : public RefreshFixture {
 protected:
  RefreshTest() { platform.uefi = {BootList::MakeCategory(kKey, disk.path)}; }

  Drive& disk = devices.AddSataDisk(0, "Disk");
  const StoredOption adopted = AutoCreated(u"Disk ", disk.path, kAdopted);
  const StoredOption placeholder{u"First disk", disk.path, adopted.optional_data,
                                 kAdopted | kPlatformCreated, /*attributes=*/0};
};

TEST_F(RefreshTest, DoesNothingOnTheFastPath) {
  bios.SetDrive(1, disk);
  PowerOn();
  firmware.protocols.Remove<FastBootInhibitProtocol>();
  Refresh();
  EXPECT_THAT(firmware.variables.writes, IsEmpty());
}

TEST_F(RefreshTest, OptionsComeAndGoWithTheirDevices) {
  const StoredOption foreign{u"Somebody else's", PciPath(9)};
  ListBootOption(1, foreign);
  Drive& stick = devices.AddUsbStick(0, "Maker", "Stick", "1");
  Boot();
  EXPECT_THAT(BootOrder(), ElementsAre(1, 0, 2));
  EXPECT_THAT(ListedBootOptions(),
              ElementsAre(foreign, AutoCreated(u"Maker Stick 1", stick.path, kRemovable),
                          AutoCreated(u"Disk ", disk.path, kFixed)));
  ExpectSettled();

  stick.plugged_in = disk.plugged_in = false;
  Boot();
  EXPECT_THAT(BootOrder(), ElementsAre(1));
  EXPECT_TRUE(BootOption(0));
}

TEST_F(RefreshTest, AnExcludedDescriptionKeepsItsOption) {
  platform.excluded_descriptions = {u"Other", u"Rescue"};
  const Blob gone = Path(HardDriveNode{}, FilePath(u"\\a.efi"));
  ListBootOption(5, {u"Rescue", gone});
  ListBootOption(6, {u"rescue", gone});
  Boot();
  EXPECT_THAT(BootOrder(), ElementsAre(5, 0));
}

TEST_F(RefreshTest, AnHttpOptionDoesNotDisplaceThePxeOptionOfItsCard) {
  NetworkCard& card = devices.AddNetworkCard(u"");
  card.boot_paths.push_back(Path(card.ipv4_path(), UriNode{}));
  firmware.variables.Set(kBootOptionsVariable, {.network_boot = 1});
  Boot();
  EXPECT_EQ(BootOrder().size(), 3);
  ExpectSettled();
}

// Whether a card may boot is not known, so its option neither goes nor comes. The disks do not
// wait for that.
TEST_F(RefreshTest, SettingsThatCannotBeReadLeaveTheNetworkOptionsAsTheyAre) {
  devices.AddNetworkCard(u"");
  firmware.variables.Set(kBootOptionsVariable, {.network_boot = 1});
  Boot();
  std::vector<StoredOption> listed = ListedBootOptions();
  ASSERT_EQ(listed.size(), 2);
  devices.AddNetworkCard(u"", {6});
  const Drive& new_disk = devices.AddSataDisk(1, "New");
  PowerOn();
  firmware.variables.FailReadsOf(kBootOptionsVariable.name);
  Refresh();
  listed.push_back(AutoCreated(u"New ", new_disk.path, kFixed));
  EXPECT_EQ(ListedBootOptions(), listed);
}

TEST_F(RefreshTest, APlatformOptionKeepsItsNumberWhenItsDiskIsRenamed) {
  ListBootOption(7, adopted);
  disk.model = "Better Disk";
  Boot();
  EXPECT_THAT(BootOrder(), ElementsAre(7));
  EXPECT_EQ(BootOption(7), AutoCreated(u"Better Disk ", disk.path, kAdopted));
}

TEST_F(RefreshTest, PlatformOptionsFollowTheirDeviceAndTheirNode) {
  StoredOption inactive = adopted;
  inactive.attributes = 0;
  enum Has { kDevice = 1, kNode = 2, kBackup = 4 };
  struct Case {
    const char* what;
    StoredOption before;
    int has;
    std::vector<StoredOption> after;
  };
  const Case cases[] = {
      {"placeholder", placeholder, kNode, {placeholder}},
      {"placeholder without its node", placeholder, 0, {}},
      {"adopted", adopted, kDevice, {adopted}},
      {"second of its category", inactive, kDevice | kNode, {inactive}},
      {"second of its category, gone", inactive, kNode, {}},
      {"gone", adopted, kNode | kBackup, {placeholder}},
      {"gone with its node", adopted, kBackup, {}},
      {"gone, nothing to restore", adopted, kNode, {adopted}},
  };
  for (const auto& [what, before, has, after] : cases) {
    SCOPED_TRACE(what);
    firmware.ReplaceMachine();
    ListBootOption(7, before);
    if (has & kBackup) SetBootBackup(7, placeholder);
    disk.plugged_in = has & kDevice;
    platform.uefi.front().node.own_option = has & kNode;
    Boot();
    EXPECT_EQ(ListedBootOptions(), after);
    EXPECT_FALSE(BootBackup(7));
  }
}

// The option that a category holds for a device, and the same device's option that another category
// holds, though it was made while some option could not be read.
TEST_F(RefreshTest, AnotherCategorysOptionForTheSameDeviceIsNoCopy) {
  constexpr uint16_t kOtherKey = 0x124;
  platform.uefi.push_back(BootList::MakeCategory(kOtherKey, disk.path));
  ListBootOption(0, adopted);
  StoredOption other = adopted;
  other.flags = kPlatformOption | kFixed | PlatformKey(kOtherKey) | kStandIn;
  ListBootOption(3, other);
  Boot();
  EXPECT_THAT(BootOrder(), ElementsAre(0, 3));
  // Nothing is unreadable now, so it is an option of its own.
  other.flags = *other.flags & ~kStandIn;
  EXPECT_EQ(BootOption(3), other);
  ExpectSettled();
}

}  // namespace
}  // namespace qv::fake
