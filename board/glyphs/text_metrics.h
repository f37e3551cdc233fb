// How much room a text takes, in the columns of a character grid.
#pragma once

#include "lib/uefi/text.h"

namespace qv::board {

// 2 for Chinese, Japanese and Korean characters, 0 for the invisible ones.
size_t WidthOf(char16_t character);
size_t WidthOf(Text text);
inline bool IsWide(char16_t character) { return WidthOf(character) == 2; }

// Takes the next row of at most `width` columns off the front of `text`. It ends at a blank or
// beside a wide character where it can, and within a word where it must.
Text TakeRow(Text& text, size_t width);

// The longest end of `text` that fits.
Text Tail(Text text, size_t width);

Text WithoutTrailingBlanks(Text text);

}  // namespace qv::board
