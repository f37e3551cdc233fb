// Boxes on the serial console, framed with line-drawing characters.
#pragma once

#include "board/dialogs/surface.h"

namespace qv::board {

class Terminal final : public Surface {
 private:
  struct Position {
    friend bool operator==(Position, Position) = default;

    size_t column;
    size_t row;
  };

  std::optional<Room> Attach() override;
  bool IsBoxStillThere() override;
  void Open(const Canvas& canvas) override;
  void PaintRow(size_t row, std::span<const Cell> cells) override;
  void Close() override;

  Position Cursor() const;
  void MoveTo(Position position);
  void Print(Text text, size_t attribute);
  // Leaves the colours as they were found, and the cursor where IsBoxStillThere looks for it.
  void Park();

  SimpleTextOutputProtocol* output_ = nullptr;
  Position size_{};
  // The frame's corners.
  Position top_left_{};
  Position bottom_right_{};
  Position earlier_cursor_{};
  size_t earlier_attribute_ = 0;
};

}  // namespace qv::board
