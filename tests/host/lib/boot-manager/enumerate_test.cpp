#include "lib/boot-manager/enumerate.h"

#include "lib/boot-manager/description.h"
#include "lib/boot-manager/description_text.h"
#include "qv/boot_devices.h"
#include "qv/settings.h"
#include "tests/fake/devices.h"
#include "tests/fake/test.h"

namespace qv::fake {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// A description and a category.
using Offer = std::pair<std::string, unsigned>;

class EnumerateTest : public FirmwareTest {
 protected:
  static std::vector<Offer> Offers(const LoadOptions& options) {
    std::vector<Offer> offers;
    for (const LoadOptionRecord& option : options) {
      offers.emplace_back(ToString(option.description), unsigned{option.flags.category});
    }
    return offers;
  }
  static std::vector<Offer> Offers() { return Offers(EnumerateBootOptions()->options); }

  Devices devices;
};

TEST_F(EnumerateTest, OffersEveryDeviceOnceUnderItsBestNameOrNothingAtAll) {
  devices.AddSataDisk(0, "  ACME   SSD 1").AddGptPartition(1);
  devices.AddNvmeDisk("Swift NVMe", "S123");
  devices.AddCdRom(1, "ACME DVD-ROM");
  devices.AddScsiDisk("BIGCORP", "Array");
  devices.AddUsbStick(0, "Maker ", " Stick", "42").volume.emplace();
  devices.AddUsbStick(1, "", "Nameless");
  devices.AddUsbStick(2, "", "");
  devices.AddNetworkCard(u"Gigabit");
  devices.AddNetworkCard(u"", {6});
  const Volume volume;
  FileSystem without_blocks(volume);

  std::optional<std::vector<Offer>> offers;
  firmware.FailEachAllocation({
      .arrange =
          [&] {
            devices.Install();
            firmware.protocols.Install(&without_blocks,
                                       firmware.protocols.InstallDevicePath(PciPath(9)));
            firmware.variables.SetData(kBootOptionsVariable, Hex("01 00 00 00 00 00 00"));
          },
      .act =
          [&] {
            const Result<BootDevices> enumerated = EnumerateBootOptions();
            offers = enumerated ? std::optional(Offers(enumerated->options)) : std::nullopt;
          },
      .verify =
          [&] {
            if (firmware.memory.allocation_failed() && !offers) return;
            ASSERT_TRUE(offers);
            EXPECT_THAT(*offers,
                        ElementsAre(Pair("Maker Stick 42", 1), Pair("Nameless ", 1),
                                    Pair("USB Device", 1), Pair("ACME DVD-ROM ", 1),
                                    Pair("Swift NVMe-S123", 2), Pair("BIGCORP Array ", 2),
                                    Pair("ACME SSD 1 ", 2), Pair("UEFI Non-Block Boot Device", 0),
                                    Pair("IPV4 Network - Gigabit", 0), Pair("IPV4 Network", 0)));
          },
  });
}

TEST_F(EnumerateTest, LoadFileDevicesNeedNetworkBootToBeExactlyOn) {
  devices.AddNetworkCard(std::u16string(200, u'n'));
  devices.Install();
  EXPECT_THAT(Offers(), IsEmpty());
  firmware.variables.Set(kBootOptionsVariable, {.network_boot = 2});
  EXPECT_THAT(Offers(), IsEmpty());
  firmware.variables.Set(kBootOptionsVariable, {.network_boot = 1});
  EXPECT_THAT(Offers(), ElementsAre(Pair("IPV4 Network - " + std::string(84, 'n'), 0)));
}

TEST_F(EnumerateTest, ThePlatformNamesOnlyWhatHasNoNameOfItsOwn) {
  Drive& named = devices.AddSataDisk(0, "Own");
  Drive& unnamed = devices.AddSataDisk(1, "unused");
  unnamed.interface = {};
  devices.Install();
  char16_t text[] = u"Bay 2";
  for (const Handle handle : {named.handle, unnamed.handle}) {
    firmware.protocols.Install(PlatformBootDescriptionProtocol::kGuid, text, handle);
  }
  EXPECT_THAT(Offers(), ElementsAre(Pair("Own ", 2), Pair("Bay 2", 2)));
}

TEST_F(EnumerateTest, TheFilterDropsADeviceOnlyWhenItSucceeds) {
  for (const uint16_t port : {0, 1, 2, 3}) devices.AddSataDisk(port, std::to_string(port));
  devices.Install();
  BootOptionFilterProtocol filter{
      .Filter = [](const DevicePathProtocol* path, Boolean* include) EFIAPI {
        const uint16_t port = DevicePath::FromFirmware(path).Find<SataNode>()->hba_port;
        if (port > 0) *include = port == 3;
        return port == 2 ? Status::kUnsupported : Status::kSuccess;
      }};
  firmware.protocols.Install(&filter);
  EXPECT_THAT(Offers(), ElementsAre(Pair("0 ", 2), Pair("2 ", 2), Pair("3 ", 2)));
}

TEST_F(EnumerateTest, TheCategoryComesFromThePath) {
  enum Medium { kNoBlocks, kFixedMedium, kRemovableMedium };
  const std::tuple<Blob, Medium, Text> cases[] = {
      {Path(ControllerNode{}, SataNode{}), kRemovableMedium, u"Removable Disk"},
      {Path(ControllerNode{}), kFixedMedium, u"Hard Drive"},
      {Path(ControllerNode{}, Ipv4Node{}), kNoBlocks, u"Misc Device"},
      {Path(AcpiNode{.hid = 0x060441D0}, UsbNode{}), kRemovableMedium, u"Floppy"},
      {Hex("02010400 7FFF0400"), kNoBlocks, u"Misc Device"},
      {Path(AtapiNode{}), kRemovableMedium, u"DVD/CDROM"},
      {Path(SataNode{}), kFixedMedium, u"Hard Drive"},
      {Path(ScsiNode{}), kFixedMedium, u"SCSI Device"},
      {Path(UsbNode{}, LogicalUnitNode{}), kRemovableMedium, u"USB Device"},
      {Path(UsbNode{}, HardDriveNode{}), kRemovableMedium, u"Misc Device"},
      {Path(NvmeNamespaceNode{}), kFixedMedium, u"Misc Device"},
      {Path(UsbNode{}, MacAddressNode{}, Ipv6Node{}), kNoBlocks, u"IPV6 Network"},
      {Path(WifiNode{}, Ipv4Node{}), kNoBlocks, u"Wi-Fi IPV4 Network"},
      {Path(WifiNode{}, Ipv6Node{}), kNoBlocks, u"Wi-Fi IPV6 Network"},
      {Path(Ipv4Node{}, UriNode{}), kNoBlocks, u"Http"},
  };
  for (const auto& [path, medium, category] : cases) {
    const Handle handle = firmware.protocols.InstallDevicePath(Path(PciPath(1), path));
    BlockIoMedia media{.removable_media = medium == kRemovableMedium};
    BlockIoProtocol block_io{.media = &media};
    if (medium != kNoBlocks) firmware.protocols.Install(&block_io, handle);
    EXPECT_THAT(GetCategoryDescription(handle), IsText(category));
    firmware.protocols.RemoveHandle(handle);
  }
}

TEST_F(EnumerateTest, LongTextsAreCutWithAnEllipsis) {
  EXPECT_THAT(*TruncateWithEllipsis(u"12345678", 8), IsText(u"12345678"));
  EXPECT_THAT(*TruncateWithEllipsis(u"123456789", 8), IsText(u"1234..."));
  EXPECT_THAT(*TruncateWithEllipsis(u"123456789", 2), IsText(u"."));
  EXPECT_THAT(*TruncateWithEllipsis(u"123456789", 0), IsText(u"123456789"));
}

}  // namespace
}  // namespace qv::fake
