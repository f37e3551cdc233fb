#include "lib/uefi/dxe/device_path.h"

#include "lib/boot-manager/connect.h"
#include "lib/boot-manager/devices.h"
#include "lib/boot-manager/file_read.h"
#include "lib/boot-manager/path_match.h"
#include "lib/boot-manager/short_form.h"
#include "lib/uefi/dxe/events.h"
#include "qv/boot_order.h"
#include "tests/fake/devices.h"
#include "tests/fake/test.h"

namespace qv::fake {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

MATCHER_P(IsPath, expected, "") { return arg && PathBytes(*arg) == expected; }

TEST(PathMatchTest, APathMatchesWhereItsNodesRunUnbroken) {
  struct Case {
    const char* what;
    Blob a;
    Blob b;
    bool matches;
    bool by_pci;
  };
  const Blob port_0 = Path(PciNode{.device = 2}, SataNode{});
  const Case cases[] = {
      {"inside", port_0, Path(PciPath(2), SataNode{}, HardDriveNode{}), true, true},
      {"other port", port_0, Path(PciPath(2), SataNode{.hba_port = 1}), false, false},
      {"broken run", port_0, Path(PciPath(2), ControllerNode{}, SataNode{}), false, false},
      {"longer than b", port_0, PciPath(2), false, false},
      {"behind another function", port_0, Path(PciPath(2, 1), port_0), true, false},
      {"no PCI node", Path(UsbNode{}), Path(PciPath(4), UsbNode{}), true, true},
      {"PCI node without data", Hex("01010400 7FFF0400"), Hex("01010400 7FFF0400"), true, false},
      {"empty a", Path(), port_0, true, false},
      {"both empty", Path(), Path(), false, false},
  };
  for (const auto& [what, a, b, matches, by_pci] : cases) {
    EXPECT_EQ(DevicePathMatches(View(a), View(b), MatchNetwork::kYes), matches) << what;
    EXPECT_EQ(DevicePathMatchesByPci(View(a), View(b), MatchNetwork::kYes), by_pci) << what;
  }
}

TEST(PathMatchTest, NetworkPathsOfOneKindMatchOnRequest) {
  const Blob category = Path(PciPath(2), Ipv4Node{});
  const Blob ipv4 = Path(PciPath(2), MacAddressNode{}, Ipv4Node{});
  const Blob ipv6 = Path(PciPath(2), MacAddressNode{}, Ipv6Node{});
  const Blob other_card = Path(PciPath(3), MacAddressNode{}, Ipv4Node{});
  EXPECT_TRUE(DevicePathMatchesByPci(View(category), View(ipv4), MatchNetwork::kYes));
  EXPECT_FALSE(DevicePathMatchesByPci(View(category), View(ipv4), MatchNetwork::kNo));
  EXPECT_FALSE(DevicePathMatchesByPci(View(category), View(ipv6), MatchNetwork::kYes));
  EXPECT_FALSE(DevicePathMatchesByPci(View(category), View(other_card), MatchNetwork::kYes));
  EXPECT_TRUE(DevicePathMatches(View(category), View(other_card), MatchNetwork::kYes));
}

TEST(PathMatchTest, PartitionsMatchBySignatureAndOnAnMbrDiskByNumberToo) {
  const auto matches = [](HardDriveNode found, HardDriveNode wanted) {
    return MatchHardDriveNode(View(Path(SataNode{}, found)), View(Path(wanted)));
  };
  const HardDriveNode gpt{.partition_number = 1, .signature = {{1, 2, 3, 4, 5}}};
  HardDriveNode other{.partition_number = 2, .partition_start = 9, .signature = gpt.signature};
  EXPECT_TRUE(matches(gpt, other));
  other.signature.bytes[4] = 0;
  EXPECT_FALSE(matches(gpt, other));

  HardDriveNode mbr = gpt;
  mbr.signature_type = other.signature_type = PartitionSignatureType::kMbr;
  EXPECT_FALSE(matches(mbr, other));
  other.partition_number = 1;
  EXPECT_TRUE(matches(mbr, other));
  EXPECT_FALSE(matches(mbr, gpt));
  mbr.signature_type = PartitionSignatureType::kNone;
  EXPECT_FALSE(matches(mbr, mbr));
  EXPECT_FALSE(MatchHardDriveNode(View(Path(gpt)), View(Hex("04010400 7FFF0400"))));
}

class ShortFormTest : public FirmwareTest {
 protected:
  static Blob Instances(const std::vector<Blob>& paths) {
    Blob bytes;
    for (const Blob& path : paths) bytes = Join({bytes, NodesOf(path), Hex("7F010400")});
    bytes[bytes.size() - 3] = 0xFF;
    return bytes;
  }
  void SetCache(Blob value) {
    firmware.variables.Set(u"HDDP", kHddpVariableGuid, std::move(value));
  }
  Blob Cache() { return firmware.variables.Data(u"HDDP", kHddpVariableGuid); }

  void SetUp() override { devices.InstallUnconnected(); }

  Devices devices;
  Drive& disk = devices.AddSataDisk(0, "Disk");
  Drive& other_disk = devices.AddNvmeDisk("Other", "1");
  Partition& partition = disk.AddGptPartition(1);
  const Blob partition_path = Path(disk.path, partition.node);
  const Blob other_path = Path(other_disk.path, other_disk.AddGptPartition(2).node);
  const Blob short_path = partition.ShortPath(u"\\a.efi");
  const Blob full_path = Path(disk.path, short_path);
};

TEST_F(ShortFormTest, ASearchPutsThePartitionFirstInACacheOfTwelve) {
  // The first is the same partition where it used to be plugged in.
  std::vector<Blob> cached = {Path(kSataSlot.path(), SataNode{.hba_port = 5}, partition.node)};
  for (uint8_t device = 10; device < 21; ++device) cached.push_back(PciPath(device));
  SetCache(Instances(cached));

  EXPECT_THAT(ExpandHardDriveShortPath(View(short_path)), IsPath(full_path));

  cached.pop_back();
  cached.insert(cached.begin(), partition_path);
  EXPECT_THAT(firmware.variables.writes,
              ElementsAre(StoredVariable{u"HDDP", kHddpVariableGuid, 7, Instances(cached)}));
}

TEST_F(ShortFormTest, ACacheHitConnectsOneDiskAndOnlyABootReordersTheCache) {
  SetCache(Instances({other_path, partition_path}));
  EXPECT_THAT(ExpandHardDrivePathFromCache(View(short_path)), IsPath(full_path));
  EXPECT_THAT(firmware.protocols.connections, IsEmpty());

  EXPECT_THAT(ExpandHardDriveShortPath(View(short_path)), IsPath(full_path));
  EXPECT_NE(partition.handle, nullptr);
  EXPECT_EQ(other_disk.handle, nullptr);
  EXPECT_THAT(firmware.variables.writes, IsEmpty());

  for (int boot = 0; boot < 2; ++boot) {
    EXPECT_THAT(ExpandHardDrivePathCached(View(short_path)), IsPath(full_path));
    EXPECT_EQ(Cache(), Instances({partition_path, other_path}));
    EXPECT_EQ(firmware.variables.writes.size(), 1);
  }
}

TEST_F(ShortFormTest, ACacheThatCannotBeReadIsSearchedPastAndKept) {
  SetCache(Instances({other_path}));
  firmware.variables.FailReadsOf(u"HDDP");
  EXPECT_THAT(ExpandHardDrivePathCached(View(short_path)), IsPath(full_path));
  EXPECT_THAT(ExpandHardDrivePathFromCache(View(short_path)), FailsWith(Status::kNotFound));
  EXPECT_THAT(firmware.variables.writes, IsEmpty());
}

TEST_F(ShortFormTest, AMalformedCacheIsDeleted) {
  const Blob unknown = Path(HardDriveNode{});
  SetCache(Hex("01010200 7FFF0400"));
  EXPECT_THAT(ExpandHardDrivePathFromCache(View(short_path)), FailsWith(Status::kNotFound));
  EXPECT_THAT(firmware.variables.writes, IsEmpty());
  EXPECT_THAT(ExpandHardDrivePathCached(View(unknown)), FailsWith(Status::kNotFound));
  EXPECT_THAT(Cache(), IsEmpty());
}

TEST_F(ShortFormTest, AFirmwareFileIsLookedForInTheVolumesThatArePresent) {
  const FirmwareFileNode file{.file = {{1}}};
  const Blob own_volume = PathBytes(*DevicePathOf(firmware.flash.handle()));
  const Blob here = Path(own_volume, file);
  const Blob elsewhere = Path(HardwareVendorNode{}, file);
  EXPECT_THAT(ExpandFvFilePath(View(here)), FailsWith(Status::kNotFound));
  EXPECT_THAT(ExpandFvFilePath(View(elsewhere)), IsPath(elsewhere));

  firmware.flash.AddSection(file.file, SectionType::kPe32, {7});
  EXPECT_THAT(ExpandFvFilePath(View(here)), IsPath(here));
  EXPECT_THAT(ExpandFvFilePath(View(elsewhere)), IsPath(here));
  EXPECT_THAT(ReadFileByDevicePath(View(here)), Holds(IsBytes("07")));
}

class DeviceTest : public FirmwareTest {
 protected:
  Devices devices;
};

TEST_F(DeviceTest, FilesAreReadFromFileSystemsAndLoadFileDevices) {
  Drive& disk = devices.AddSataDisk(0, "Disk");
  Partition& partition = disk.AddGptPartition(1);
  partition.volume.files[u"\\EFI\\os\\a.efi"] = {1, 2};
  NetworkCard& card = devices.AddNetworkCard(u"");
  card.boot_file = {3};
  devices.Install();

  const Blob directory = Path(disk.path, partition.ShortPath(u"\\EFI"));
  EXPECT_THAT(ReadFileByDevicePath(View(Path(directory, FilePath(u"os\\a.efi")))),
              Holds(IsBytes("01 02")));
  EXPECT_THAT(ReadFileByDevicePath(View(directory)), FailsWith(Status::kNotFound));
  EXPECT_THAT(ReadFileByDevicePath(View(card.ipv4_path())), Holds(IsBytes("03")));

  // Such a file may well be there.
  partition.volume.failure = Status::kVolumeCorrupted;
  EXPECT_THAT(ReadFileByDevicePath(View(directory)), FailsWith(Status::kVolumeCorrupted));
}

TEST_F(DeviceTest, ADeviceIsPresentWhenAHandleLiesAlongThePath) {
  Drive& cd = devices.AddCdRom(0, "CD");
  const Blob short_path = cd.AddMbrPartition(1).ShortPath(u"\\a.efi");
  const NetworkCard& card = devices.AddNetworkCard(u"");
  devices.Install();

  const DevicePresence medium = *CheckOptionDevicePresent(View(short_path));
  ASSERT_TRUE(medium.present);
  EXPECT_TRUE(medium.block_io->media->removable_media);
  const DevicePresence network = *CheckOptionDevicePresent(View(card.ipv4_path()));
  EXPECT_TRUE(network.present && !network.block_io);
  EXPECT_FALSE(CheckOptionDevicePresent(View(kSataSlot.path()))->present);
  EXPECT_FALSE(CheckOptionDevicePresent(View(Path(HardDriveNode{})))->present);
}

TEST_F(DeviceTest, TheDispatcherIsRunForAMissingDriverButNeverFromANotification) {
  Drive& disk = devices.AddSataDisk(0, "Disk");
  disk.plugged_in = false;
  devices.InstallUnconnected();
  firmware.tables.on_dispatch = [&] {
    return std::exchange(disk.plugged_in, true) ? Status::kNotFound : Status::kSuccess;
  };
  {
    const TplScope notification(Tpl::kCallback);
    EXPECT_EQ(ConnectDevicePath(View(disk.path)), Status::kNotFound);
  }
  EXPECT_OK(ConnectDevicePath(View(disk.path)));
  EXPECT_EQ(ConnectDevicePath(View(Path(disk.path, FilePath(u"a")))), Status::kNotFound);
}

TEST_F(DeviceTest, UsbShortFormsReachOnlyUsbHostsAndMatchByClass) {
  Drive& disk = devices.AddSataDisk(0, "Disk");
  Drive& stick = devices.AddUsbStick(0, "A", "B");
  stick.peripheral_type = disk.peripheral_type = kScsiTypeCdRom;
  devices.InstallUnconnected();

  const Blob any_storage = Path(UsbClassNode{.device_class = 8});
  EXPECT_EQ(ConnectUsbShortFormPath(View(stick.path)), Status::kInvalidParameter);
  EXPECT_OK(ConnectUsbShortFormPath(View(any_storage)));
  EXPECT_OK(ConnectAllUsbHosts());
  const auto& connections = firmware.protocols.connections;
  ASSERT_EQ(connections.size(), 2);
  EXPECT_TRUE(connections[0].remaining_path == any_storage && !connections[0].recursive);
  EXPECT_TRUE(connections[1].recursive);
  EXPECT_EQ(disk.handle, nullptr);

  const auto matches = [&](UsbClassNode node) {
    return MatchUsbClassNode(*ProtocolOn<UsbIoProtocol>(stick.handle), View(Path(node)).first());
  };
  EXPECT_TRUE(matches({.vendor_id = kUsbVendorId, .device_class = 8, .device_protocol = 0x50}));
  EXPECT_FALSE(matches({.product_id = kUsbVendorId}));
  EXPECT_FALSE(matches({.device_subclass = 1}));

  Ignore(ConnectAll());
  EXPECT_EQ(GetUsbInquiryType(stick.handle), 5);
  EXPECT_EQ(GetUsbInquiryType(disk.handle), 0);
}

}  // namespace
}  // namespace qv::fake
