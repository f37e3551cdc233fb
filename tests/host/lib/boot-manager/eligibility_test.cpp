#include "lib/boot-manager/eligibility.h"

#include "lib/boot-manager/fast_path.h"
#include "qv/fast_boot.h"
#include "tests/fake/boot_variables.h"
#include "tests/fake/device_paths.h"
#include "tests/fake/test.h"

namespace qv::fake {
namespace {

using FastPathTest = FirmwareTest;

TEST_F(FastPathTest, NeedsTheCmosBitAndNobodysObjection) {
  static std::optional<BootPathAnswer> answer;
  static Status status;
  FastBootQueryProtocol platform{.Query = [](BootPathAnswer* out) EFIAPI {
    *out = answer.value_or(*out);
    return status;
  }};
  const auto is_fast_with = [](std::optional<BootPathAnswer> given, Status returned) {
    answer = given;
    status = returned;
    return IsFastBootPath();
  };

  firmware.hardware.cmos[0xEB] = 0xFE;
  EXPECT_FALSE(IsFastBootPath());
  firmware.hardware.cmos[0xEB] = 0x01;
  EXPECT_TRUE(IsFastBootPath());

  firmware.protocols.Install(&platform);
  EXPECT_TRUE(is_fast_with(BootPathAnswer::kFast, Status::kSuccess));
  EXPECT_FALSE(is_fast_with(BootPathAnswer::kFull, Status::kSuccess));
  EXPECT_FALSE(is_fast_with(std::nullopt, Status::kSuccess));
  EXPECT_TRUE(is_fast_with(BootPathAnswer::kFull, Status::kDeviceError));

  firmware.protocols.InstallMarker<FastBootInhibitProtocol>();
  EXPECT_FALSE(is_fast_with(BootPathAnswer::kFast, Status::kSuccess));
}

class EligibilityTest : public FirmwareTest {
 protected:
  static LoadOptionRecord Option(const StoredOption& stored, OptionNumber number = 1) {
    LoadOptionRecord option = *ParseLoadOption(stored.Body());
    option.number = number;
    return option;
  }

  static Blob LegacyPath(BbsDeviceType type) {
    return PathWithTail(BbsNode{.device_type = type}, {0});
  }

  const StoredOption disk{u"", Path(SataNode{}), {}, kFixed};
  const StoredOption legacy_disk{u"", LegacyPath(BbsDeviceType::kHardDisk), {1, 0}, kFixed};
  OrderRecords records{.legacy = OrderOf({2, 1}), .uefi = OrderOf({1, 2}), .settings = {}};
};

TEST_F(EligibilityTest, EachSettingGovernsItsOwnKindOfDevice) {
  enum Setting { kNone, kUsb, kCdRom };
  const Blob legacy = LegacyPath(BbsDeviceType::kHardDisk);
  const std::pair<StoredOption, Setting> cases[] = {
      {{u"disk", Path(SataNode{}), {}, kFixed}, kNone},
      {{u"any medium", Path(SataNode{}), {}, kFixed | kRemovable}, kNone},
      {{u"CD", Path(SataNode{}), {}, kRemovable}, kCdRom},
      {{u"USB stick", Path(UsbNode{}), {}, kRemovable}, kUsb},
      {{u"USB class", Path(UsbClassNode{})}, kUsb},
      {{u"USB network", Path(UsbNode{}, Ipv4Node{}), {}, kRemovable}, kNone},
      {{u"IPv6", Path(Ipv6Node{}), {}, kRemovable}, kNone},
      {{u"legacy 17", Path(legacy, UsbNode{}), {17, 0}, kFixed}, kNone},
      {{u"legacy 18", legacy, {18, 0}, kRemovable}, kUsb},
      {{u"legacy 20", legacy, {20, 0}, kFixed}, kUsb},
      {{u"legacy 21", legacy, {21, 0}, kFixed}, kNone},
      {{u"legacy with half an index", legacy, {18}, kFixed}, kNone},
      {{u"legacy network", LegacyPath(BbsDeviceType::kEmbeddedNetwork), {19, 0}, kRemovable},
       kNone},
      {{u"BBS node without a type", Hex("05010400 7FFF0400"), {}, kRemovable}, kCdRom},
  };
  for (const auto& [stored, needs] : cases) {
    SCOPED_TRACE(ToString(stored.description));
    records.settings = {.usb_storage_boot = true};
    EXPECT_EQ(IsOptionEligible(Option(stored), &records), needs != kCdRom);
    records.settings = {.cd_rom_boot = true};
    EXPECT_EQ(IsOptionEligible(Option(stored), &records), needs != kUsb);
    EXPECT_EQ(IsOptionPermitted(Option(stored), nullptr), needs == kNone);
  }
}

TEST_F(EligibilityTest, EachKindAnswersToItsOwnStoredOrder) {
  records.uefi.enabled[0] = records.legacy.enabled[0] = false;
  EXPECT_FALSE(IsOptionEligible(Option(disk, 1), &records));
  EXPECT_TRUE(IsOptionEligible(Option(disk, 2), &records));
  EXPECT_TRUE(IsOptionEligible(Option(legacy_disk, 1), &records));
  EXPECT_FALSE(IsOptionEligible(Option(legacy_disk, 2), &records));
  EXPECT_TRUE(IsOptionEligible(Option(disk, 3), &records));
  EXPECT_FALSE(IsOptionEligible(Option({u"", disk.path, {}, kDisabledByUser}, 3), &records));

  records.uefi.list_enabled = false;
  EXPECT_FALSE(IsOptionEligible(Option(disk, 2), &records));
  EXPECT_TRUE(IsOptionEligible(Option(legacy_disk, 1), &records));
  EXPECT_FALSE(IsOptionEligible(Option(legacy_disk, 1), nullptr));

  const StoredOption application{u"", disk.path, {}, {}, /*attributes=*/0x100};
  EXPECT_TRUE(IsOptionEligible(Option(application, 2), &records));
  EXPECT_FALSE(IsOptionEligible(Option(application, 1), &records));
}

TEST_F(EligibilityTest, TheCacheNeedsAllThreeVariablesAndThenKeepsThem) {
  OrderRecordCache cache;
  firmware.variables.Set(kUefiBootOrderVariable, OrderOf({1}));
  firmware.variables.SetData(kLegacyBootOrderVariable, {0});
  EXPECT_EQ(cache.LoadOrderRecords(), nullptr);
  firmware.variables.Set(kBootOptionsVariable, {});
  ASSERT_NE(cache.LoadOrderRecords(), nullptr);

  firmware.variables.Set(kUefiBootOrderVariable, OrderOf({5}));
  EXPECT_EQ(OptionsIn(cache.LoadOrderRecords()->uefi), Numbers{1});
  EXPECT_EQ(OptionsIn(cache.ReloadOrderRecords()->uefi), Numbers{5});
}

}  // namespace
}  // namespace qv::fake
