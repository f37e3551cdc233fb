// Lays a box out on a grid of characters.
#pragma once

#include "board/dialogs/bitmap.h"
#include "board/dialogs/box.h"

namespace qv::board {

enum class Style : uint8_t {
  kText,
  kTitleBar,
  kTitle,
  kHighlight,
  kNote,
  kField,
  kButton,
  kSelected
};

struct Cell {
  // In the second cell of a wide character.
  static constexpr char16_t kContinued = 0;

  friend bool operator==(Cell, Cell) = default;

  char16_t character = u' ';
  Style style = Style::kText;
};

// The largest box that a surface can show.
struct Room {
  size_t columns;
  size_t rows;
  bool has_pictures;
};

// Row 0 is the title bar. The picture, if any, lies centred on blank rows from kPictureRow on.
struct Canvas {
  static constexpr size_t kPictureRow = 2;

  std::span<const Cell> Row(size_t row) const { return {&cells[row * columns], columns}; }

  size_t columns = 0;
  size_t rows = 0;
  PoolVector<Cell> cells;
  std::optional<Bitmap> picture;
  size_t first_text_row = 0;  // Below the title bar and the picture.
};

// A box that is too tall loses its blank rows first and then some of its lines, but not the prompt,
// the field or the items.
Result<Canvas> LayOut(const Box& box, Room room);

}  // namespace qv::board
