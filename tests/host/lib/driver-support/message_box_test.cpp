#include "lib/driver-support/message_box.h"

#include "lib/driver-support/code_confirmation.h"
#include "tests/fake/dialogs.h"
#include "tests/fake/test.h"

namespace qv {
namespace {

using namespace fake;
using testing::ElementsAre;

constexpr Guid kPackageGuid = "11111111-2222-3333-4444-555555555555"_guid;
enum : StringId { kTitle = 2, kFirst, kSecond, kYes, kNo, kMissing };

Blob StringPackage(std::string_view language, const Texts& texts) {
  const uint32_t header_size = sizeof(HiiStringPackageHeader) + language.size() + 1;
  Blob body = BlobOf(HiiStringPackageHeader{{}, header_size, header_size, {}, 1});
  body.erase(body.begin(), body.begin() + sizeof(HiiPackageHeader));
  body = Join({body, BlobAt(language.data(), language.size()), Hex("00")});
  for (const std::u16string& text : texts) body = Join({body, Hex("14"), Utf16Z(text)});
  return Package(HiiPackageType::kStrings, Join({body, Hex("00")}));
}

class MessageBoxTest : public FirmwareTest {
 protected:
  MessageBoxTest() { PowerOn(); }

  void PowerOn() {
    dialogs.Install();
    popups.Install();
    EXPECT_OK(strings.Add());
  }

  MessageDialogs dialogs;
  PopupDialogs popups;
  const Blob packages =
      Join({StringPackage("en-US", {u"English", u"Title", u"First", u"Second", u"Yes", u"No"}),
            StringPackage("fr-FR", {u"Français", u"Titre"})});
  DriverStrings strings{kPackageGuid, packages};
  uint64_t choice = 99;
};

TEST_F(MessageBoxTest, OnlyDriverStringsFallBackToEnglish) {
  firmware.variables.Set(u"PlatformLang", kGlobalVariableGuid, BlobOf("fr-FR"));
  EXPECT_THAT(strings.GetDriverString(kTitle), Holds(IsText(u"Titre")));
  EXPECT_THAT(strings.GetDriverString(kFirst), Holds(IsText(u"First")));
  EXPECT_THAT(strings.GetPackageString(kFirst), FailsWith(Status::kNotFound));
  EXPECT_THAT(strings.GetDriverString(kMissing), FailsWith(Status::kNotFound));

  strings.Remove();
  EXPECT_THAT(strings.GetDriverString(kTitle), FailsWith(Status::kNotFound));
}

TEST_F(MessageBoxTest, ItemsAreNumberedAndATimeOutGivesTheDefault) {
  dialogs.script = {kTimedOut};
  EXPECT_EQ(ShowMessageDialogEx(strings,
                                {.title = kTitle,
                                 .lines = {kFirst, kSecond},
                                 .items = {kYes, kNo},
                                 .default_item = 1,
                                 .timeout_seconds = 120,
                                 .as_buttons = false},
                                choice),
            Status::kTimeout);

  EXPECT_EQ(choice, 1);
  const ShownBox& box = dialogs.boxes.at(0);
  EXPECT_EQ(box.title, u"Title");
  EXPECT_THAT(box.lines, ElementsAre(u"First", u"Second"));
  EXPECT_THAT(box.items, ElementsAre(u"Yes", u"No"));
  EXPECT_THAT(box.item_values, ElementsAre(0, 1));
  EXPECT_EQ(box.timeout_seconds, 120);
  EXPECT_FALSE(box.as_buttons);
}

TEST_F(MessageBoxTest, AMissingTitleOrLineStillShowsTheBox) {
  dialogs.script = {kEscaped};
  EXPECT_EQ(ShowMessageDialog(strings, kMissing, {kFirst, kMissing, kSecond}, kYes),
            Status::kAborted);

  const ShownBox& box = dialogs.boxes.at(0);
  EXPECT_EQ(box.title, std::nullopt);
  EXPECT_THAT(box.lines, ElementsAre(u"First"));
  EXPECT_EQ(box.timeout_seconds, std::nullopt);
  EXPECT_TRUE(box.as_buttons);
}

TEST_F(MessageBoxTest, NothingIsShownWithoutLinesButtonOrRenderer) {
  EXPECT_EQ(ShowMessageDialog(strings, kTitle, {}, kYes), Status::kInvalidParameter);
  EXPECT_EQ(ShowMessageDialog(strings, kTitle, {kFirst}, kMissing), Status::kNotFound);
  firmware.protocols.Remove<MessageDialogProtocol>();
  EXPECT_EQ(ShowMessageDialog(strings, kTitle, {kFirst}, kYes), Status::kNotFound);
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(MessageBoxTest, ABoxNeverLosesAnItemForWantOfMemory) {
  strings.Remove();
  firmware.FailEachAllocation({
      .arrange = [&] { PowerOn(); },
      .act =
          [&] {
            dialogs.script = {Chosen(1)};
            const Status status = ShowMessageDialogEx(
                strings, {.title = kTitle, .lines = {kFirst}, .items = {kYes, kNo}}, choice);
            EXPECT_EQ(status, dialogs.boxes.empty() ? Status::kOutOfResources : Status::kSuccess);
          },
      .verify =
          [&] {
            for (const ShownBox& box : dialogs.boxes) EXPECT_EQ(box.items.size(), 2);
            strings.Remove();
          },
  });
}

TEST_F(MessageBoxTest, ACodeConfirmationLeavesOutOnlyTheLineWithoutText) {
  constexpr StringId kLines[] = {kFirst, kMissing, kSecond};
  popups.script = {kConfirmed};
  EXPECT_TRUE(ConfirmWithRandomCode(strings, {.title = kTitle, .lines = kLines, .prompt = kYes}));
  EXPECT_THAT(popups.popups.at(0).lines, ElementsAre(u"First", u"Second"));
}

}  // namespace
}  // namespace qv
