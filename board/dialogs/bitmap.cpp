#include "board/dialogs/bitmap.h"

#include "uefi/bmp.h"

namespace qv::board {
namespace {

constexpr size_t kLongestSide = 4096;

bool IsSupported(const BmpHeader& header) {
  return header.signature == BmpHeader::kSignature && header.info_size == BmpHeader::kInfoSize &&
         header.compression == 0 && (header.bits_per_pixel == 8 || header.bits_per_pixel == 24) &&
         header.width != 0 && header.width <= kLongestSide && header.height != 0 &&
         header.height <= kLongestSide && header.pixel_offset >= sizeof header;
}

}  // namespace

std::optional<Bitmap> Bitmap::Parse(Bytes file) {
  const auto header = LoadRecord<BmpHeader>(file);
  if (!IsSupported(header)) return std::nullopt;

  Bitmap bitmap;
  bitmap.file_ = file;
  bitmap.width_ = header.width;
  bitmap.height_ = header.height;
  bitmap.pixel_size_ = header.bits_per_pixel / 8;
  bitmap.row_size_ = BmpRowSize(bitmap.width_ * bitmap.pixel_size_);
  const auto pixels = Slice(file, header.pixel_offset, bitmap.row_size_ * bitmap.height_);
  if (!pixels) return std::nullopt;
  bitmap.pixels_ = *pixels;
  bitmap.palette_ = file.first(header.pixel_offset).subspan(sizeof header);
  return bitmap;
}

BltPixel Bitmap::At(size_t x, size_t y) const {
  const Bytes pixel = pixels_.subspan((height_ - 1 - y) * row_size_ + x * pixel_size_, pixel_size_);
  if (pixel_size_ > 1) return {pixel[0], pixel[1], pixel[2]};
  return LoadWholeRecord<BltPixel>(palette_, pixel[0] * sizeof(BltPixel)).value_or(BltPixel{});
}

}  // namespace qv::board
