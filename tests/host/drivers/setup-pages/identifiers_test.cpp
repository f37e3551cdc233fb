#include "tests/host/drivers/setup-pages/fixture.h"

namespace qv::setup_pages {
namespace {

class IdentifiersTest : public PanelryTest {
 protected:
  void SetUp() override { Start(); }

  Status Edit(QuestionId question, std::u16string text) {
    dialogs.script.push_front(Typed(std::move(text)));
    return Act(question);
  }
};

TEST_F(IdentifiersTest, EachEditorChangesOnlyItsOwnField) {
  const struct {
    QuestionId question;
    std::u16string varstore;
    size_t size, offset, capacity;
    std::u16string title;
  } editors[] = {
      {0x2000, u"QV_TAGS", 324, 0, 81, u"Asset Tracking Number"},
      {0x2005, u"QV_TAGS", 324, 162, 81, u"Ownership Tag"},
      {0x1008, u"FactoryConfig", 500, 0, 250, u"Feature Byte"},
      {0x1009, u"BuildId", 112, 0, 55, u"Build ID"},
      {0x100A, u"QV_MUD", 390, 0, 33, u"Serial Number"},
      {0x100B, u"QV_MUD", 390, 66, 49, u"SKU Number"},
      {0x100C, u"QV_MUD", 390, 164, 49, u"Product Family"},
      {0x100D, u"QV_MUD", 390, 262, 15, u"System Board CT Number"},
      {0x100E, u"QV_MUD", 390, 292, 41, u"Product Name"},
  };
  for (const auto& editor : editors) {
    Blob expected(editor.size, 0x41);  // No text has a terminator.
    browser.copies[editor.varstore] = expected;
    ASSERT_OK(Edit(editor.question, u"x"));
    std::fill_n(&expected[editor.offset], 2 * editor.capacity, 0);
    expected[editor.offset] = 'x';
    EXPECT_EQ(browser.copies[editor.varstore], expected);
    EXPECT_EQ(dialogs.boxes.back().lines.at(0), editor.title);
    EXPECT_EQ(dialogs.boxes.back().max_length, editor.capacity - 1);
  }
}

TEST_F(IdentifiersTest, AnEmptyEntryKeepsTheTextAndASpaceClearsIt) {
  const Blob tags = BlobOf(TagsRecord{u"Desk 7"});
  browser.copies[u"QV_TAGS"] = tags;
  EXPECT_OK(Edit(0x2000, u""));
  dialogs.script = {kEscaped};
  EXPECT_EQ(Act(0x2000), Status::kAborted);
  EXPECT_EQ(browser.copies[u"QV_TAGS"], tags);
  const std::u16string hint =
      u"Press the space key followed by the enter key to clear current setting";
  EXPECT_THAT(dialogs.boxes[0].lines,
              ElementsAre(u"Asset Tracking Number", u"", u"Current Setting: Desk 7", u"", hint));
  EXPECT_THAT(dialogs.boxes[0].highlighted_lines, ElementsAre(hint));

  EXPECT_OK(Edit(0x2000, u" "));
  EXPECT_EQ(browser.copies[u"QV_TAGS"], Blob(324));
}

TEST_F(IdentifiersTest, ARefusedFeatureByteChangesNothing) {
  const std::u16string first(61, u'a');
  const std::u16string second(60, u'b');
  Blob stored = Utf16(first + second);
  stored.resize(500);
  browser.copies[u"FactoryConfig"] = stored;
  around.factory_answer = Status::kDeviceError;
  dialogs.script = {kConfirmed};
  EXPECT_EQ(Edit(0x1008, u"new"), Status::kCrcError);

  EXPECT_THAT(dialogs.boxes.at(0).lines, ElementsAre(u"Feature Byte", u"", u"Current Setting: ",
                                                     u"    " + first, u"    " + second, u"", u""));
  EXPECT_THAT(dialogs.boxes.at(1).lines, ElementsAre(u"Invalid Feature Byte - CRC failed"));
  EXPECT_THAT(around.log, ElementsAre(u"factory 0 new"));
  EXPECT_EQ(browser.copies[u"FactoryConfig"], stored);
}

TEST_F(IdentifiersTest, TheUuidTakesOnlySixteenMeaningfulBytes) {
  Blob& uuid = browser.copies[u"E83D2AA9"] = Blob(16, 0xFF);
  for (const auto& refused :
       {std::u16string(30, u'1'), std::u16string(32, u'0'), std::u16string(32, u'f')}) {
    EXPECT_EQ(Edit(0x302D, refused), Status::kInvalidParameter);
    EXPECT_EQ(dialogs.boxes.back().lines.at(2), u"Current Setting: ");
  }
  EXPECT_OK(Edit(0x302D, u"00112233445566778899aabbccddeef"));
  EXPECT_EQ(uuid, Hex("00112233445566778899AABBCCDDEEF0"));
  EXPECT_OK(Edit(0x302D, u""));
  EXPECT_EQ(dialogs.boxes.back().lines.at(2), u"Current Setting: 00112233445566778899AABBCCDDEEF0");
}

TEST_F(IdentifiersTest, AnEditThatRunsOutOfMemorySaysSoAndKeepsTheOldText) {
  for (const auto& [question, varstore] :
       std::map<QuestionId, std::u16string>{{0x2000, u"QV_TAGS"}, {0x1008, u"FactoryConfig"}}) {
    const Blob old_text(question == 0x2000 ? 324 : 500, 0x41);
    Blob& copy = browser.copies[varstore];
    for (size_t n = 1; n == 1 || firmware.memory.allocation_failed(); ++n) {
      copy = old_text;
      dialogs.script = {kConfirmed};
      firmware.memory.FailAllocation(n);
      const Status status = Edit(question, u"x");
      EXPECT_EQ(copy == old_text, status.IsError()) << n;
    }
    EXPECT_EQ(copy[0], 'x');
  }
}

}  // namespace
}  // namespace qv::setup_pages
