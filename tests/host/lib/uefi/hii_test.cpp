#include "lib/uefi/dxe/hii.h"

#include "tests/fake/test.h"

namespace qv {
namespace {

using namespace fake;

constexpr Guid kListGuid = "11111111-2222-3333-4444-555555555555"_guid;

class HiiTest : public FirmwareTest {
 protected:
  HiiHandle AddTexts() {
    return firmware.hii.Add({.languages = {{"en-US", {{1, u"English"}, {2, u"Yes"}, {3, u"No"}}},
                                           {"fr-FR", {{1, u"Français"}, {2, u"Oui"}}}}});
  }
};

TEST_F(HiiTest, ChoosesTheBestLanguage) {
  const std::pair<AsciiText, AsciiText> cases[] = {
      {"zh-TW", "zh-TW"}, {"zh-HK", "zh-CN"}, {"ja-JP", "ja-JA"}, {"ja", "ja-JA"},
      {"j", "en-US"},     {"ko-KR", "en-US"}, {"", "en-US"},
  };
  for (const auto& [wanted, best] : cases) {
    EXPECT_EQ(BestLanguage("en-US;ja-JA;zh-CN;zh-TW", wanted), best) << wanted;
  }
}

TEST_F(HiiTest, TellsAMissingTextFromALackOfMemory) {
  const HiiHandle handle = AddTexts();
  EXPECT_THAT(GetHiiString(handle, 2), Holds(IsText(u"Yes")));
  firmware.variables.SetData(kPlatformLangVariable, {'f', 'r', '-', 'F', 'R'});
  EXPECT_THAT(GetHiiString(handle, 2), Holds(IsText(u"Oui")));
  EXPECT_THAT(GetHiiString(handle, 3), FailsWith(Status::kNotFound));
  EXPECT_THAT(GetHiiString(handle, 2, "de-DE"), FailsWith(Status::kNotFound));
  for (const size_t allocation : {1, 2}) {
    firmware.memory.FailAllocation(allocation);
    EXPECT_THAT(GetHiiString(handle, 2), FailsWith(Status::kOutOfResources));
  }
}

TEST_F(HiiTest, StoresATextInEveryLanguage) {
  const HiiHandle handle = AddTexts();
  ASSERT_OK(SetHiiString(handle, 2, u"changed"));
  const Result<StringId> added = NewHiiString(handle, u"added");
  ASSERT_THAT(added, Holds(4));
  for (const char* language : {"en-US", "fr-FR"}) {
    EXPECT_EQ(firmware.hii.String(handle, 2, language), u"changed");
    EXPECT_EQ(firmware.hii.String(handle, *added, language), u"added");
  }
}

TEST_F(HiiTest, APackageListLastsAsLongAsItsOwner) {
  AddTexts();
  {
    HiiPackageList list;
    ASSERT_OK(list.Add(kListGuid, {Hex("060000 02 2902"), Hex("060000 02 4602")}));
    EXPECT_THAT(HiiHandles(HiiPackageType::kForms), Holds(testing::ElementsAre(list.handle())));
    EXPECT_THAT(ExportPackageList(list.handle()),
                Holds(IsBytes("11111111 2222 3333 4444 555555555555 24000000"
                              "060000 02 2902  060000 02 4602  040000 DF")));
  }
  EXPECT_THAT(HiiHandles(HiiPackageType::kForms), Holds(testing::IsEmpty()));
}

}  // namespace
}  // namespace qv
