#include "board/glyphs/text_metrics.h"

namespace qv::board {
namespace {

struct Range {
  char16_t first;
  char16_t last;
};
constexpr Range kWideRanges[] = {{0x1100, 0x115F}, {0x2E80, 0xA4CF}, {0xAC00, 0xD7A3},
                                 {0xF900, 0xFAFF}, {0xFE30, 0xFE6F}, {0xFF00, 0xFF60},
                                 {0xFFE0, 0xFFE6}};

// No row begins with one of these.
constexpr Text kClosingPunctuation = u"、。，．：；！？）」』";

bool MayBreakBetween(char16_t before, char16_t after) {
  if (IsWidthMarker(after) || std::ranges::count(kClosingPunctuation, after) != 0) return false;
  return after == u' ' || before == kNarrowMarker || IsWide(before) || IsWide(after);
}

}  // namespace

size_t WidthOf(char16_t character) {
  if (character < u' ' || IsWidthMarker(character)) return 0;
  for (const Range range : kWideRanges) {
    if (character < range.first) break;
    if (character <= range.last) return 2;
  }
  return 1;
}

size_t WidthOf(Text text) {
  size_t width = 0;
  for (const char16_t character : text) width += WidthOf(character);
  return width;
}

Text TakeRow(Text& text, size_t width) {
  size_t length = 0;
  size_t last_break = 0;
  for (size_t used = 0; length < text.size(); ++length) {
    if (length > 0 && MayBreakBetween(text[length - 1], text[length])) last_break = length;
    used += WidthOf(text[length]);
    if (used > width && length > 0) break;
  }
  if (length < text.size() && last_break > 0) length = last_break;

  const Text row(text.data(), length);
  text.remove_prefix(length);
  while (text.starts_with(u' ')) text.remove_prefix(1);
  return WithoutTrailingBlanks(row);
}

Text Tail(Text text, size_t width) {
  for (size_t used = WidthOf(text); used > width; text.remove_prefix(1)) used -= WidthOf(text[0]);
  return text;
}

Text WithoutTrailingBlanks(Text text) {
  while (text.ends_with(u' ')) text.remove_suffix(1);
  return text;
}

}  // namespace qv::board
