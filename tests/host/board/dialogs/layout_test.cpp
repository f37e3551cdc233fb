#include "board/dialogs/layout.h"

#include "board/glyphs/text_metrics.h"
#include "lib/driver-support/dialog_lists.h"
#include "tests/fake/dialogs.h"
#include "tests/fake/test.h"

namespace qv::board {
namespace {

using namespace fake;
using testing::ElementsAre;

Texts Wrap(Text text, size_t width) {
  Texts rows;
  while (!text.empty()) rows.emplace_back(TakeRow(text, width));
  return rows;
}

TEST(WrapTest, RowsEndBetweenWordsOrWideCharacters) {
  EXPECT_THAT(Wrap(u"one two  three", 7), ElementsAre(u"one two", u"three"));
  EXPECT_THAT(Wrap(u"abcdefgh i", 3), ElementsAre(u"abc", u"def", u"gh", u"i"));
  EXPECT_THAT(Wrap(u"設定をBIOSに保存", 7), ElementsAre(u"設定を", u"BIOSに", u"保存"));
  EXPECT_THAT(Wrap(u"保存します。次", 10), ElementsAre(u"保存しま", u"す。次"));
  EXPECT_THAT(Wrap(u"設定", 1), ElementsAre(u"設", u"定"));
}

class LayoutTest : public FirmwareTest {
 protected:
  // The rows that say something. A wide character is followed by a '~'.
  Texts RowsOf(const Box& box, Room room) {
    const Canvas canvas = *LayOut(box, room);
    EXPECT_LE(canvas.columns, room.columns);
    EXPECT_LE(canvas.rows, room.rows);
    Texts rows;
    for (size_t row = 0; row < canvas.rows; ++row) {
      std::u16string text;
      for (const Cell cell : canvas.Row(row)) text += cell.character ? cell.character : u'~';
      if (!WithoutTrailingBlanks(text).empty()) rows.emplace_back(WithoutTrailingBlanks(text));
    }
    return rows;
  }

  DialogLines lines;
  DialogLines lower_lines;
};

TEST_F(LayoutTest, WideTextIsCentredByItsColumns) {
  ASSERT_OK(lines.Add({.text = u"\uFFF1設定\nabcd"}));
  EXPECT_THAT(RowsOf({.title = u"保存", .lines = lines.list()}, {77, 23}),
              ElementsAre(u"                     保~存~",  //
                          u"                     設~定~",  //
                          u"                     abcd"));
}

TEST_F(LayoutTest, ABoxThatIsTooTallKeepsItsPromptAndEveryLineCanBeReached) {
  const std::u16string filler(50, u'x');
  for (const char16_t letter : Text(u"ABCDEFGH")) {
    ASSERT_OK(lines.Add(*PoolText::CopyOf(letter + filler + letter)));
  }
  ASSERT_OK(lower_lines.Add({.text = u""}));
  ASSERT_OK(lower_lines.Add({.text = u"1234"}));
  Box box{.title = u"T", .lines = lines.list(), .row_count = 6, .lower_lines = lower_lines.list()};

  const Texts first_page = RowsOf(box, {44, 10});
  box.first_row = 2;
  const Texts last_page = RowsOf(box, {44, 10});

  EXPECT_TRUE(first_page.at(1).starts_with(u"  Ax"));
  EXPECT_TRUE(first_page.at(9).ends_with(u"1234"));
  EXPECT_TRUE(last_page.at(8).ends_with(u"xH"));
  EXPECT_TRUE(last_page.at(9).ends_with(u"1234"));
}

}  // namespace
}  // namespace qv::board
