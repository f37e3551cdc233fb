#include "tests/host/drivers/setup-pages/fixture.h"

namespace qv::setup_pages {
namespace {

using ConfigAccessTest = PanelryTest;

TEST_F(ConfigAccessTest, ExtractsTheVariable) {
  Start();
  firmware.variables.Set(u"VTx", kSettingsVariableGuid, Hex("01 02"));
  const std::u16string request = ConfigHeader(u"VTx", kSettingsVariableGuid);
  const char16_t* progress = nullptr;
  char16_t* results = nullptr;
  ASSERT_OK(Access().ExtractConfig(&Access(), request.c_str(), &progress, &results));
  EXPECT_TRUE(PoolText::Adopt(results).view().ends_with(u"VALUE=0201"));
  EXPECT_EQ(progress, request.c_str() + request.size());

  EXPECT_EQ(Access().ExtractConfig(&Access(), nullptr, &progress, &results), Status::kNotFound);
  EXPECT_EQ(Access().ExtractConfig(&Access(), u"GUID=00", &progress, &results),
            Status::kInvalidParameter);
}

TEST_F(ConfigAccessTest, SavesOnlyChangesAndKeepsTheAttributes) {
  Start();
  firmware.variables.Set(u"VTx", kSettingsVariableGuid, Hex("01 02"), kPersistentPreBoot);
  firmware.variables.Set(kFactoryConfigFlagsVariable, {});
  firmware.variables.writes.clear();

  EXPECT_OK(Save(u"VTx", kSettingsVariableGuid, Hex("01")));
  EXPECT_OK(Save(u"FactoryConfigFlags", kFactoryVariableGuid, Hex("01")));
  EXPECT_EQ(Save(u"Unknown", kSettingsVariableGuid, Hex("01")), Status::kNotFound);
  EXPECT_OK(Save(u"VTx", kSettingsVariableGuid, Hex("00")));
  EXPECT_THAT(
      firmware.variables.writes,
      ElementsAre(StoredVariable{u"VTx", kSettingsVariableGuid, kPersistentPreBoot, Hex("00 02")}));
}

TEST_F(ConfigAccessTest, FactoryTextsGoToSmmAndEndAtTheirVariable) {
  Start();
  firmware.variables.SetData(kFactoryConfigVariable, Utf16(u"old"));
  firmware.variables.Set(kBuildIdVariable, {});
  firmware.variables.SetData(kTpmOptionsVariable, Hex("01010000"));
  browser.copies[u"TpmOptions"] = Blob(4);
  firmware.variables.writes.clear();

  EXPECT_OK(Save(u"BuildId", kFactoryVariableGuid, Utf16(u"B1")));
  around.factory_answer = Status::kCrcError;
  EXPECT_EQ(Save(u"FactoryConfig", kFactoryVariableGuid, Utf16(u"new")), Status::kCrcError);
  EXPECT_THAT(around.log, ElementsAre(u"factory 2 B1", u"factory 1 new"));
  EXPECT_EQ(browser.copies[u"TpmOptions"], Hex("01010000"));
  EXPECT_THAT(firmware.variables.writes, IsEmpty());
}

TEST_F(ConfigAccessTest, ASaveThatRunsOutOfMemorySaysSoAndKeepsTheOldValue) {
  Status status{};
  size_t saved_without_comparing = 0;
  firmware.FailEachAllocation({
      .arrange =
          [&] {
            Start();
            firmware.variables.Set(u"VTx", kSettingsVariableGuid, Hex("01 02"));
          },
      .act = [&] { status = Save(u"VTx", kSettingsVariableGuid, Hex("00")); },
      .verify =
          [&] {
            saved_without_comparing += !status.IsError() && firmware.memory.allocation_failed();
            EXPECT_THAT(firmware.variables.Data(u"VTx", kSettingsVariableGuid),
                        IsBytes(status.IsError() ? "01 02" : "00 02"));
          },
  });
  EXPECT_EQ(saved_without_comparing, 1U);
}

}  // namespace
}  // namespace qv::setup_pages
