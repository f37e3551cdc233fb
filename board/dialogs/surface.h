// Something that shows one box at a time. Callers redraw thousands of times a second, so only the
// rows that changed are painted.
#pragma once

#include "board/dialogs/layout.h"

namespace qv::board {

class Surface {
 public:
  // kNotFound when the machine has no such device.
  Status Show(const Box& box);
  void Remove();

 protected:
  ~Surface() = default;

  // Looks the device up afresh: it may have come or changed its mode since the last box.
  virtual std::optional<Room> Attach() = 0;
  // False once somebody else has cleared the box away.
  virtual bool IsBoxStillThere() = 0;
  // Paints the frame and the picture.
  virtual void Open(const Canvas& canvas) = 0;
  virtual void PaintRow(size_t row, std::span<const Cell> cells) = 0;
  virtual void Close() = 0;

 private:
  bool HasShapeOf(const Canvas& canvas, uint32_t picture_checksum) const;

  // Its picture is the caller's and may be gone; the checksum stands for it.
  std::optional<Canvas> shown_;
  uint32_t picture_checksum_ = 0;
};

}  // namespace qv::board
