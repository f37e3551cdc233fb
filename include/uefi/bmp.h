// The BMP file format, in which firmware hands pictures around.
#pragma once

#include "uefi/base.h"

namespace qv {

// Followed by the palette, if any, whose entries are laid out like BltPixel. The rows are stored
// from the bottom up, each padded to a multiple of four bytes.
struct [[gnu::packed]] BmpHeader {
  static constexpr uint16_t kSignature = 'B' | 'M' << 8;
  static constexpr uint32_t kInfoSize = 40;

  uint16_t signature;
  uint32_t file_size;
  uint32_t reserved;
  uint32_t pixel_offset;
  uint32_t info_size;  // Of this field and those after it.
  uint32_t width;
  uint32_t height;
  uint16_t planes;
  uint16_t bits_per_pixel;
  uint32_t compression;
  uint32_t image_size;
  uint32_t pixels_per_metre[2];
  uint32_t colors_used;
  uint32_t colors_important;
};
static_assert(sizeof(BmpHeader) == 54);

constexpr size_t BmpRowSize(size_t pixel_bytes) { return (pixel_bytes + 3) / 4 * 4; }

}  // namespace qv
