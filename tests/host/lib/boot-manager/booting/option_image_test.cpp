#include "qv/boot_devices.h"
#include "tests/host/lib/boot-manager/booting/fixture.h"

namespace qv::fake {
namespace {

class OptionImageTest : public BootingTest {
 protected:
  Drive& AddStick(uint8_t port, std::string serial, std::optional<Blob> boot_file = PeImage()) {
    Drive& stick = devices.AddUsbStick(port, "Maker", "Stick", std::move(serial));
    stick.volume.emplace();
    if (boot_file) stick.volume->files[kDefaultBootFile] = *boot_file;
    return stick;
  }

  // The full path of what an option boots on a machine where nothing is connected yet.
  std::optional<Blob> Booted(const Blob& path) {
    firmware.PowerCycle();
    devices.InstallUnconnected();
    return BootedNow(path);
  }
  std::optional<Blob> BootedNow(const Blob& path) {
    if (BootPath(path).IsError()) return std::nullopt;
    return firmware.images.loads.back().path;
  }

  static Blob DefaultFileOn(const Blob& volume) { return Path(volume, FilePath(kDefaultBootFile)); }
};

Blob WwidPath(const Blob& serial_ending, uint16_t product = kUsbProductId, uint16_t interface = 0) {
  return PathWithTail(
      UsbWwidNode{.interface = interface, .vendor_id = kUsbVendorId, .product_id = product},
      serial_ending);
}

TEST_F(OptionImageTest, APartitionIsFoundByItsSignature) {
  EXPECT_EQ(Booted(partition.ShortPath(kLoader)), LoaderPath());
  EXPECT_EQ(Booted(Path(HardDriveNode{}, FilePath(kLoader))), std::nullopt);
}

TEST_F(OptionImageTest, ADiskBootsTheFirstDefaultFileThatThisMachineCanRun) {
  Partition& second = disk.AddGptPartition(0xA2, 8192);
  second.volume.files[kDefaultBootFile] = PeImage(/*machine=*/0x0EBC);

  const auto patched = [](size_t offset, std::string_view digits) {
    Blob image = PeImage();
    std::ranges::copy(Hex(digits), &image[offset]);
    return image;
  };
  Blob cut_short = PeImage();
  cut_short.pop_back();
  for (const Blob& unfit :
       {PeImage(/*machine=*/0x14C), PeImage(0x8664, /*subsystem=*/11), cut_short, patched(0, "00"),
        patched(0x3C, "FF FF FF FF"), patched(0x82, "01"), patched(0x98, "0B 03"), Hex("4D 5A")}) {
    partition.volume.files[kDefaultBootFile] = unfit;
    EXPECT_EQ(Booted(disk.path), DefaultFileOn(Path(disk.path, second.node)));
  }

  partition.volume.files[kDefaultBootFile] = patched(0x98, "0B 01");
  EXPECT_EQ(Booted(disk.path), DefaultFileOn(Path(disk.path, partition.node)));
  EXPECT_EQ(Booted(devices.AddSataDisk(1, "Blank").path), std::nullopt);
}

TEST_F(OptionImageTest, ListedLabelsAreNeverSearchedAndExcludedVolumesOnlyOnUsb) {
  partition.volume.files[kDefaultBootFile] = PeImage();
  Drive& stick = AddStick(1, "S1");
  devices.Install();
  firmware.protocols.Install(BootScanExcludeProtocol::kGuid, nullptr, partition.handle);
  firmware.protocols.Install(BootScanExcludeProtocol::kGuid, nullptr, stick.handle);
  BootNameListProtocol names{
      nullptr, [](const char16_t* label) EFIAPI { return Boolean(CText(label) == u"TOOLS"); }};
  firmware.protocols.Install(&names);

  EXPECT_EQ(BootedNow(disk.path), std::nullopt);
  EXPECT_EQ(BootedNow(stick.path), DefaultFileOn(stick.path));
  stick.volume->label = u"TOOLS";
  EXPECT_EQ(BootedNow(stick.path), std::nullopt);
}

TEST_F(OptionImageTest, AUsbShortFormBootsTheFirstMatchingDeviceThatHasTheFile) {
  AddStick(1, "AAA111", std::nullopt);
  Drive& second = AddStick(2, "BBB222");
  Drive& third = AddStick(3, "CCC333");
  third.volume->files[kLoader] = Hex("C0DE");
  const UsbClassNode storage{.device_class = 8};

  const std::vector<std::pair<Blob, std::optional<Blob>>> cases = {
      {Path(storage), DefaultFileOn(second.path)},
      {Path(storage, FilePath(kLoader)), Path(third.path, FilePath(kLoader))},
      {Path(UsbClassNode{.device_class = 3}), std::nullopt},
      {Path(kUsbSlot.path(), storage), DefaultFileOn(second.path)},
      {Path(kSataSlot.path(), storage), std::nullopt},
      {WwidPath(Utf16(u"333")), DefaultFileOn(third.path)},
      {WwidPath(Utf16Z(u"CCC333")), DefaultFileOn(third.path)},
      {WwidPath(Utf16(u"CCC")), std::nullopt},
      {WwidPath(Utf16(u"XCCC333")), std::nullopt},
      {WwidPath(Utf16(u"333"), /*product=*/1), std::nullopt},
      {WwidPath(Utf16(u"333"), kUsbProductId, /*interface=*/1), std::nullopt},
      {Hex("03 10 04 00 7F FF 04 00"), std::nullopt},
  };
  for (const auto& [path, booted] : cases) {
    EXPECT_EQ(Booted(path), booted) << testing::PrintToString(path);
  }
}

TEST_F(OptionImageTest, AStickThatIsPulledOutDuringTheSearchIsPassedOver) {
  const Drive& first = AddStick(1, "AAA111", std::nullopt);
  const Drive& pulled = AddStick(2, "BBB222");
  const Drive& third = AddStick(3, "CCC333");
  devices.Install();
  const auto connect = firmware.protocols.on_connect;
  firmware.protocols.on_connect = [&](const Protocols::Connection& connection) {
    if (connection.controller == first.handle) firmware.protocols.RemoveHandle(pulled.handle);
    return connect(connection);
  };
  EXPECT_EQ(BootedNow(Path(UsbClassNode{.device_class = 8})), DefaultFileOn(third.path));
}

TEST_F(OptionImageTest, ThousandsOfUsbClassNodesAreNotFollowedOneByOne) {
  AddStick(1, "S1");
  Blob path = Path();
  for (int i = 0; i < 2500; ++i) path = Path(UsbClassNode{}, path);
  EXPECT_EQ(Booted(path), std::nullopt);
  EXPECT_LT(firmware.protocols.connections.size(), 20);
}

TEST_F(OptionImageTest, ALackOfMemoryFailsTheBootOrBootsTheRightImage) {
  AddStick(1, "AAA111");
  const Drive& wanted = AddStick(2, "BBB222");
  for (const auto& [path, full_path] :
       {std::pair(WwidPath(Utf16(u"222")), DefaultFileOn(wanted.path)),
        std::pair(partition.ShortPath(kLoader), LoaderPath())}) {
    const StoredOption option{.description = u"OS", .path = path};
    const Blob expected = full_path;
    Status status = Status::kSuccess;
    const size_t failures = firmware.FailEachAllocation({
        .arrange =
            [&] {
              AllowEverything();
              ListBootOption(7, option);
              devices.InstallUnconnected();
            },
        .act = [&] { status = Boot(7); },
        .verify =
            [&] {
              EXPECT_TRUE(!status.IsError() || firmware.memory.allocation_failed());
              EXPECT_EQ(firmware.images.StartedPaths(),
                        std::vector(status.IsError() ? 0 : 1, expected));
              EXPECT_EQ(ListedBootOptions(), std::vector{option});
            },
    });
    EXPECT_GT(failures, 0);
  }
}

}  // namespace
}  // namespace qv::fake
