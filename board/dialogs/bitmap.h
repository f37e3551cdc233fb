// A checked view of an uncompressed BMP file of 8 or 24 bits a pixel.
#pragma once

#include "lib/uefi/bytes.h"
#include "uefi/graphics.h"

namespace qv::board {

class Bitmap {
 public:
  // Nothing for any other kind of file, or one that is cut short.
  static std::optional<Bitmap> Parse(Bytes file);

  size_t width() const { return width_; }
  size_t height() const { return height_; }
  Bytes file() const { return file_; }
  // Counted from the top left.
  BltPixel At(size_t x, size_t y) const;

 private:
  Bytes file_;
  Bytes palette_;
  Bytes pixels_;
  size_t width_ = 0;
  size_t height_ = 0;
  size_t pixel_size_ = 0;
  size_t row_size_ = 0;
};

}  // namespace qv::board
