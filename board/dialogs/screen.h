// Boxes on the graphics screen. They are drawn in pixels rather than through the text console,
// which uses only the middle of the screen and does not follow a change of the graphics mode.
#pragma once

#include "board/dialogs/surface.h"

namespace qv::board {

class Screen final : public Surface {
 public:
  // Blackens the whole screen, of which the text console may know only a part.
  void Clear();

 private:
  struct Rectangle {
    size_t x;
    size_t y;
    size_t width;
    size_t height;
  };

  std::optional<Room> Attach() override;
  bool IsBoxStillThere() override;
  void Open(const Canvas& canvas) override;
  void PaintRow(size_t row, std::span<const Cell> cells) override;
  void Close() override;

  size_t TopOfRow(size_t row) const;
  void PaintPicture(const Bitmap& picture);
  void Fill(Rectangle area, BltPixel color);
  void Read(Rectangle area, BltPixel* pixels);
  void Write(Rectangle area, BltPixel* pixels);

  GraphicsOutputProtocol* output_ = nullptr;
  uint32_t mode_ = 0;
  Rectangle frame_{};
  PoolVector<BltPixel> background_;  // What the box covers; empty if there was no room to keep it.
  size_t first_text_row_ = 0;
};

}  // namespace qv::board
