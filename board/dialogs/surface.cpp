/*
 * Repaints only what a new box changes on the device. Show lays the box out for the room that
 * Attach reports, removes a box of another shape or one that was cleared away, opens a frame if
 * none stands, and paints the rows that differ from the canvas in shown_.
 */
#include "board/dialogs/surface.h"

#include "lib/uefi/dxe/services.h"

namespace qv::board {
namespace {

uint32_t PictureChecksum(const Canvas& canvas) {
  uint32_t checksum = 0;
  if (canvas.picture) {
    const Bytes file = canvas.picture->file();
    Ignore(BootServices().CalculateCrc32(file.data(), file.size(), &checksum));
  }
  return checksum;
}

}  // namespace

Status Surface::Show(const Box& box) {
  const std::optional<Room> room = Attach();
  if (!room) return Status::kNotFound;
  Canvas canvas = TRY(LayOut(box, *room));
  const uint32_t checksum = PictureChecksum(canvas);

  // Remove resets shown_, so the next line opens a new frame and the loop then skips no row.
  if (shown_ && !(HasShapeOf(canvas, checksum) && IsBoxStillThere())) Remove();
  if (!shown_) Open(canvas);
  for (size_t row = 0; row < canvas.rows; ++row) {
    if (shown_ && std::ranges::equal(shown_->Row(row), canvas.Row(row))) continue;
    PaintRow(row, canvas.Row(row));
  }
  shown_ = std::move(canvas);
  picture_checksum_ = checksum;
  return Status::kSuccess;
}

void Surface::Remove() {
  if (shown_ && Attach() && IsBoxStillThere()) Close();
  shown_.reset();
}

bool Surface::HasShapeOf(const Canvas& canvas, uint32_t picture_checksum) const {
  return shown_->columns == canvas.columns && shown_->rows == canvas.rows &&
         picture_checksum_ == picture_checksum;
}

}  // namespace qv::board
