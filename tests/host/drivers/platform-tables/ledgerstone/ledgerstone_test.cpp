#include "drivers/platform-tables/ledgerstone/ledgerstone.h"

#include "lib/uefi/smbios.h"
#include "qv/factory.h"
#include "qv/platform_services.h"
#include "qv/setting_strings.h"
#include "qv/settings.h"
#include "tests/fake/test.h"

namespace qv::ledgerstone {
namespace {

using namespace fake;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr Guid kUuid = "33221100-5544-7766-8899-AABBCCDDEEFF"_guid;
constexpr Guid kRandomUuid = "5A5A5A5A-5A5A-5A5A-5A5A-5A5A5A5A5A5A"_guid;
constexpr MudRecord kMachine{u"SN1", u"SKU2", u"Family3", u"BB4", u"Product5", kUuid};
constexpr BiosIdRecord kBios{{}, "ABC", 2024, 7, 4, 2, 3, 56, 1};

std::map<SettingItem, std::u16string> published;

constexpr RandomServicesProtocol kRandom{.GetRandomBytes = [](void* buffer, size_t size) EFIAPI {
  std::memset(buffer, 0x5A, size);
  return Status::kSuccess;
}};
constexpr LanguageIndexProtocol kFrench{[](uint8_t* index) EFIAPI {
  *index = 4;
  return Status::kSuccess;
}};
constexpr SettingStringProtocol kSettings{[](SettingItem item, const char16_t* text) EFIAPI {
  published[item] = text;
  return Status::kSuccess;
}};

class LedgerstoneTest : public FirmwareTest {
 protected:
  void EquipMachine(const BiosIdRecord& bios = kBios) {
    firmware.tables.AddHob(kBiosIdHobGuid, BlobOf(bios));
    firmware.variables.Set(kMudVariable, kMachine);
    firmware.variables.Set(kTagsVariable, {u"Asset6", u"Owner"});
    firmware.variables.SetData(kFactoryConfigVariable, Utf16(u"3X47"));
    firmware.variables.Set(kBuildIdVariable, {u"B8"});
    firmware.protocols.Install(&kRandom);
    firmware.protocols.Install(&kFrench);
    firmware.protocols.Install(&kSettings);
  }

  // The formatted area behind the header.
  Blob Fields(SmbiosType type) {
    const Blob record = firmware.smbios.Find(type);
    return {record.begin() + sizeof(SmbiosHeader),
            record.begin() + RecordIn<SmbiosHeader>(record).length};
  }
  std::vector<std::string> Strings(SmbiosType type) { return firmware.smbios.StringsOf(type); }
  Guid ShownUuid() {
    return RecordIn<SmbiosSystemInformation>(firmware.smbios.Find(SmbiosType::kSystemInformation))
        .uuid;
  }
};

TEST_F(LedgerstoneTest, BuildsSixRecordsFromTheFactoryData) {
  EquipMachine();
  firmware.pcds.Set<uint16_t>(408, 0x1A2B);
  firmware.variables.Set(u"PlatformLang", kGlobalVariableGuid, BlobOf("fr-FR"));
  ASSERT_OK(firmware.Load<Ledgerstone>());

  using enum SmbiosType;
  EXPECT_EQ(firmware.smbios.records().size(), 6U);
  EXPECT_EQ(Fields(kBiosInformation), Hex("01 02 00F0 03 FF 8099093C00000000 030F 0203 FFFF 1000"));
  EXPECT_THAT(Strings(kBiosInformation), ElementsAre("QV", "ABC Ver. 01.02.03", "07/04/2024"));
  EXPECT_EQ(Fields(kSystemInformation), Hex("01020304 00112233445566778899AABBCCDDEEFF 06 0506"));
  EXPECT_THAT(Strings(kSystemInformation),
              ElementsAre("QV", "Product5", "TRVDM", "SN1", "SKU2", "Family3"));
  EXPECT_EQ(Fields(kBaseboard), Hex("0102030405 01 06 0000 0A 00 0000"));
  EXPECT_THAT(Strings(kBaseboard), ElementsAre("QV", "1a2b", " ", "BB4", " ", " "));
  EXPECT_EQ(Fields(kChassis), Hex("01 01 020304 030303 03 00000000 00 00 0000 000000"));
  EXPECT_THAT(Strings(kChassis), ElementsAre("QV", " ", "SN1", "Asset6"));
  EXPECT_EQ(Fields(kOemStrings), Hex("04"));
  EXPECT_THAT(Strings(kOemStrings), ElementsAre("FBYTE#3X47;", "BUILDID#B8;", "EDK2_1", "Buff=2"));
  EXPECT_EQ(Fields(kBiosLanguage), Hex("0F 01 000000000000000000000000000000 05"));
  EXPECT_EQ(Strings(kBiosLanguage).at(4), "frFR");
  EXPECT_THAT(firmware.variables.writes, IsEmpty());
}

TEST_F(LedgerstoneTest, PublishesTheVersionUnderEachPlatformsTokens) {
  struct Build {
    const Platform* platform;
    size_t manufacturer, version, release, combined, build_number;
  };
  for (const Build& build : {Build{&kFirstPlatform, 479, 498, 499, 740, 478},
                             Build{&kSecondPlatform, 343, 362, 363, 577, 342}}) {
    firmware.ReplaceMachine();
    published.clear();
    firmware.platform = build.platform;
    EquipMachine();
    ASSERT_OK(firmware.Load<Ledgerstone>());

    EXPECT_EQ(firmware.pcds.Data(build.manufacturer), Utf16Z(u"QV"));
    EXPECT_EQ(firmware.pcds.Data(build.version), Hex("0100"));
    EXPECT_EQ(firmware.pcds.Data(build.release), Hex("0200"));
    EXPECT_EQ(firmware.pcds.Data(build.combined), Hex("03020100"));
    EXPECT_EQ(firmware.pcds.Data(build.build_number), Utf16Z(u"0056"));
    EXPECT_EQ(published[SettingItem{127}], u"0056");
  }
}

TEST_F(LedgerstoneTest, LoadsOnABareMachine) {
  ASSERT_OK(firmware.Load<Ledgerstone>());

  using enum SmbiosType;
  EXPECT_EQ(Fields(kBiosInformation), Hex("01 00 00F0 00 FF 8099093C00000000 030F FFFF FFFF 1000"));
  EXPECT_THAT(Strings(kSystemInformation), ElementsAre("QV", " ", "TRVDM", " ", " ", " "));
  EXPECT_EQ(ShownUuid(), Guid{});
  EXPECT_EQ(Strings(kOemStrings).at(0), "FBYTE#;");
  EXPECT_EQ(Fields(kBiosLanguage).back(), 1);
  EXPECT_THAT(firmware.variables.writes, IsEmpty());
  EXPECT_TRUE(firmware.protocols.Has<SmbiosRecordsReadyProtocol>());
}

TEST_F(LedgerstoneTest, FillsABlankUuidOnceAndPrefersTheOverride) {
  EquipMachine();
  MudRecord machine = kMachine;
  machine.system_uuid = kBlankUuid;
  firmware.variables.Set(kMudVariable, machine);
  firmware.variables.Set(kUuidOverrideVariable, kUuid);
  ASSERT_OK(firmware.Load<Ledgerstone>());
  machine.system_uuid = kRandomUuid;
  EXPECT_EQ(firmware.variables.Data(kMudVariable), BlobOf(machine));
  EXPECT_EQ(ShownUuid(), kUuid);

  firmware.PowerCycle();
  firmware.variables.Set(kUuidOverrideVariable, kBlankUuid);
  ASSERT_OK(firmware.Load<Ledgerstone>());
  EXPECT_EQ(ShownUuid(), kRandomUuid);
  EXPECT_THAT(firmware.variables.writes, IsEmpty());
}

TEST_F(LedgerstoneTest, TextsEndAtTheirSlotAndStayAscii) {
  BiosIdRecord bios = kBios;
  std::ranges::fill(bios.bios_name, 'N');
  EquipMachine(bios);
  MudRecord machine{.sku_number = u"A\u0100B"};
  std::ranges::fill(machine.serial_number, u'9');
  firmware.variables.Set(kMudVariable, machine);
  ASSERT_OK(firmware.Load<Ledgerstone>());

  EXPECT_EQ(Strings(SmbiosType::kBiosInformation).at(1), std::string(16, 'N') + " Ver. 01.02.03");
  EXPECT_THAT(Strings(SmbiosType::kSystemInformation),
              ElementsAre("QV", " ", "TRVDM", std::string(33, '9'), "A?B", " "));
}

TEST_F(LedgerstoneTest, NoRecordPointsAtAStringThatMemoryDidNotAllow) {
  const size_t failures = firmware.FailEachAllocation({
      .arrange = [&] { EquipMachine(); },
      .act = [&] { Ignore(firmware.Load<Ledgerstone>()); },
      .verify =
          [&] {
            EXPECT_EQ(firmware.variables.Data(kMudVariable), BlobOf(kMachine));
            const Blob bytes = firmware.smbios.Find(SmbiosType::kSystemInformation);
            const auto record = SmbiosRecord::Parse(bytes);
            if (!record) return;
            const auto fields = record->As<SmbiosSystemInformation>();
            EXPECT_EQ(record->String(fields.serial_number), fields.serial_number ? "SN1" : "");
            EXPECT_EQ(record->String(fields.family), fields.family ? "Family3" : "");
          },
  });
  EXPECT_GT(failures, 0U);
}

}  // namespace
}  // namespace qv::ledgerstone
