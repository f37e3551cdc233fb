#include "qv/platform_support.h"
#include "tests/host/drivers/setup-pages/fixture.h"

namespace qv::setup_pages {
namespace {

using testing::IsSupersetOf;
using Items = std::map<uint32_t, std::u16string>;

class SystemInformationTest : public PanelryTest {
 protected:
  void Show() { firmware.protocols.InstallMarker<SetupReadyProtocol>(); }
  std::u16string FormString(StringId id) {
    return firmware.hii.String(firmware.hii.HandleOf(kMainFormSetGuid), id).value();
  }
  SmbiosHandle AddCache(uint16_t level, SystemCacheType type, uint16_t size) {
    return firmware.smbios.Add(SmbiosCache{
        .configuration = uint16_t(level - 1), .installed_size = size, .system_cache_type = type});
  }
  void AddModule(SmbiosHandle array, uint16_t size, const std::string& locator,
                 const std::string& maker) {
    firmware.smbios.Add(SmbiosMemoryDevice{.array_handle = array,
                                           .size = size,
                                           .device_locator = 1,
                                           .speed = 1,
                                           .manufacturer = 2,
                                           .extended_size = 65536,
                                           .configured_speed = 2400},
                        {locator, maker});
  }
};

TEST_F(SystemInformationTest, ShowsTheIdentityAndTheDates) {
  Start();
  firmware.smbios.Add(SmbiosBiosInformation{.version = 1, .release_date = 2}, {"V1", "07/04/2024"});
  firmware.smbios.Add(SmbiosSystemInformation{.product_name = 1, .serial_number = 2, .family = 9},
                      {"Product", "SN"});
  firmware.smbios.Add(
      SmbiosPortableBattery{.sbds_serial_number = 42, .sbds_manufacture_date = 0x4E97});
  firmware.variables.SetData(kBornOnDateVariable, BlobOf("20190423"));
  firmware.variables.Set(kBiosInstallDateVariable, {.year = 2021, .month = 3, .day = 9});
  firmware.variables.Set(kMudVariable, {.system_uuid = kFactoryVariableGuid});
  firmware.variables.Set(kUuidOverrideVariable, kBlankUuid);
  Show();

  EXPECT_EQ(around.items, (Items{{1, u"V1  07/04/2024"},
                                 {3, u"Product"},
                                 {4, u"SN"},
                                 {6, u""},
                                 {8, u"20AB3EB1-3C8F-4A4C-B87E-372426066D97"},
                                 {28, u"00042 2019/04/23"},
                                 {38, u"04/23/2019"},
                                 {39, u"03/09/2021"},
                                 {40, u"V1"},
                                 {41, u"07/04/2024"}}));
  EXPECT_EQ(firmware.variables.Data(kSetupMemFlagsVariable), Blob(5));
}

TEST_F(SystemInformationTest, ShowsAProcessorWithItsCaches) {
  Start();
  firmware.variables.Set(kPlatformSupportVariable, {});
  firmware.hardware.msrs[0x8B] = 0xA'0000'00BC;
  AddCache(1, SystemCacheType::kInstruction, 32);
  firmware.smbios.Add(
      SmbiosProcessor{.signature = 0x906EA,
                      .version = 1,
                      .current_speed = 800,
                      .l1_cache_handle = AddCache(1, SystemCacheType::kData, 32),
                      .l2_cache_handle = AddCache(2, SystemCacheType::kUnified, 0x8010),
                      .l3_cache_handle = 0xFFFF,
                      .core_count = 16},
      {"Chip"});
  AddCache(2, SystemCacheType::kUnified, 512);
  Show();

  EXPECT_THAT(around.items, IsSupersetOf(Items{{42, u"64 KB / 1 MB / 0"},
                                               {44, u"Chip"},
                                               {46, u"800 MHz"},
                                               {48, u"A"},
                                               {50, u"A000000BC"},
                                               {117, u"16"}}));
  EXPECT_EQ(firmware.variables.Data(kQvCpuFlagsVariable), Hex("01 00 0000 0000"));
}

TEST_F(SystemInformationTest, NumbersTheMemorySlotsInTableOrder) {
  Start();
  const SmbiosHandle first = firmware.smbios.Add(SmbiosMemoryArray{.device_count = 3});
  const SmbiosHandle second = firmware.smbios.Add(SmbiosMemoryArray{.device_count = 1});
  AddModule(first, 8192, "A", "Maker");
  AddModule(first, 0x8100, "Flash", "Maker");
  AddModule(first, 0, "B", "Maker");
  AddModule(first, 512, "C", "0000");
  AddModule(second, 0x7FFF, "D", "0000");
  firmware.smbios.Add(SmbiosMemoryArrayMappedAddress{.ending_address = 0x7FFFFF});
  Show();

  EXPECT_THAT(around.items, IsSupersetOf(Items{{14, u"8192 MB"},
                                               {52, u"2400 MHz"},
                                               {53, u"A"},
                                               {69, u"8 GB Maker"},
                                               {54, u"B"},
                                               {70, u"Empty"},
                                               {71, u"512 MB"},
                                               {64, u"D"},
                                               {80, u"64 GB"}}));
  EXPECT_EQ(firmware.variables.Data(kQvCpuFlagsVariable), Hex("00 00 0300 0100"));
}

TEST_F(SystemInformationTest, LongValuesAreSpreadEvenlyOverTheirLines) {
  Start();
  firmware.smbios.Add(SmbiosChassis{});
  firmware.variables.SetData(kTagsVariable,
                             Utf16(std::u16string(26, u'a') + std::u16string(25, u'b')));
  firmware.variables.SetData(kFactoryConfigVariable,
                             Utf16(std::u16string(82, u'c') + std::u16string(40, u'd')));
  Show();

  EXPECT_EQ(FormString(468), std::u16string(26, u'a'));
  EXPECT_EQ(FormString(469), std::u16string(25, u'b'));
  EXPECT_EQ(FormString(547), std::u16string(41, u'c'));
  EXPECT_EQ(FormString(548), std::u16string(40, u'd'));
  EXPECT_EQ(around.items[15].size(), 122U);
  EXPECT_EQ(firmware.variables.Data(kSetupMemFlagsVariable), Hex("01 03 00 00 00"));
}

TEST_F(SystemInformationTest, TheInstallDateIsWrittenOnceWhateverMemoryAllows) {
  Start();
  Show();
  EXPECT_EQ(around.items[38], u"00/00/0000");
  EXPECT_EQ(firmware.variables.Data(kBiosInstallDateVariable).size(), 16U);

  const Blob oversized(20, 1);
  firmware.FailEachAllocation({
      .arrange =
          [&] {
            Start();
            firmware.variables.SetData(kBiosInstallDateVariable, oversized);
          },
      .act = [&] { Show(); },
      .verify = [&] { EXPECT_EQ(firmware.variables.Data(kBiosInstallDateVariable), oversized); },
  });
}

}  // namespace
}  // namespace qv::setup_pages
