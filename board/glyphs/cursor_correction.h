// To blank the rest of a highlighted row, the form browser puts the cursor after the text by
// counting its characters. With wide ones that is the middle of the text, which would be wiped out.
#pragma once

#include "lib/uefi/text.h"

namespace qv::board {

// Follows what is done with a console.
class CursorCorrection {
 public:
  // The column that is meant.
  size_t OnMove(size_t column, size_t row);
  // What is to be printed: after a corrected move, that many blanks fewer.
  const char16_t* OnPrint(const char16_t* text);

 private:
  size_t row_ = 0;
  size_t counted_column_ = 0;  // Where the cursor would be if all characters were narrow.
  size_t wide_characters_ = 0;
  size_t surplus_blanks_ = 0;
};

}  // namespace qv::board
