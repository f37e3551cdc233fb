/*
 * Plays the graphics output protocol over a plain array of pixels. Install publishes the functions
 * together with a pointer to mode_, and Enter then keeps mode_, info_ and pixels in step whenever
 * a mode is chosen. Blt checks its rectangles against info_, so Install has to run before anything
 * is drawn.
 */
#include "tests/fake/graphics.h"

#include "tests/fake/firmware.h"

namespace qv::fake {

void Graphics::Install(std::vector<Resolution> modes) {
  modes_ = std::move(modes);
  modes_set.clear();
  // Has to come before Enter, which fills in mode_.mode and the info_ that this points to.
  mode_ = {.max_mode = static_cast<uint32_t>(modes_.size()), .info = &info_};
  Enter(0);
  protocol_ = {kMember<&Graphics::QueryMode>, kMember<&Graphics::SetMode>, kMember<&Graphics::Blt>,
               &mode_};
  Protocols::Get().Install(&protocol_, Firmware::Get().system.console_out_handle);
}

void Graphics::Enter(uint32_t mode) {
  // Throws for a mode past the end of the list, so Install needs at least one mode.
  const auto [width, height] = modes_.at(mode);
  mode_.mode = mode;
  info_ = {.horizontal_resolution = width, .vertical_resolution = height};
  pixels.assign(size_t{width} * height, BltPixel{});
}

Status Graphics::QueryMode(uint32_t mode, size_t* info_size, GraphicsModeInformation** info) {
  const auto [width, height] = modes_.at(mode);
  if (width == 0) return Status::kDeviceError;
  *info_size = sizeof(GraphicsModeInformation);
  *info = static_cast<GraphicsModeInformation*>(Memory::Get().PoolCopy(BlobOf(
      GraphicsModeInformation{.horizontal_resolution = width, .vertical_resolution = height})));
  return *info ? Status::kSuccess : Status::kOutOfResources;
}

Status Graphics::SetMode(uint32_t mode) {
  // Recorded even if the mode is already the current one; Enter blackens the screen again in that
  // case too.
  modes_set.push_back(mode);
  Enter(mode);
  return Status::kSuccess;
}

Status Graphics::Blt(BltPixel* buffer, BltOperation operation, size_t source_x, size_t source_y,
                     size_t destination_x, size_t destination_y, size_t width, size_t height,
                     size_t bytes_per_row) {
  const bool reads = operation == BltOperation::kVideoToBuffer;
  const size_t left = reads ? source_x : destination_x;
  const size_t top = reads ? source_y : destination_y;
  // Without a stride the caller's buffer is tightly packed: row y starts at y * width.
  if (operation == BltOperation::kVideoToVideo || bytes_per_row != 0) return Status::kUnsupported;
  // On a screen 800 wide, left 790 with width 10 just fits, and width 11 is a violation.
  if (left + width > info_.horizontal_resolution || top + height > info_.vertical_resolution) {
    ReportViolation("a rectangle reaches past the edge of the screen");
    return Status::kInvalidParameter;
  }

  for (size_t y = 0; y < height; ++y) {
    BltPixel* row = &At(left, top + y);
    if (reads) std::copy_n(row, width, buffer + y * width);
    if (operation == BltOperation::kBufferToVideo) std::copy_n(buffer + y * width, width, row);
    if (operation == BltOperation::kVideoFill) std::fill_n(row, width, *buffer);
  }
  if (!reads) pixels_written += width * height;
  return Status::kSuccess;
}

}  // namespace qv::fake
