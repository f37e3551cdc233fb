/*
 * Follows a console's cursor to move it past wide text.
 */
#include "board/glyphs/cursor_correction.h"

#include "board/glyphs/text_metrics.h"

namespace qv::board {

size_t CursorCorrection::OnMove(size_t column, size_t row) {
  // Two wide characters printed from column 5 count up to 7. A move to 7 becomes 9, and OnPrint
  // drops two blanks.
  surplus_blanks_ = row == row_ && column == counted_column_ ? wide_characters_ : 0;
  row_ = row;
  counted_column_ = column + surplus_blanks_;
  wide_characters_ = 0;
  return counted_column_;
}

const char16_t* CursorCorrection::OnPrint(const char16_t* text) {
  for (; surplus_blanks_ > 0 && *text == u' '; --surplus_blanks_) ++text;
  counted_column_ += CText(text).size();
  wide_characters_ += std::ranges::count_if(CText(text), IsWide);
  return text;
}

}  // namespace qv::board
