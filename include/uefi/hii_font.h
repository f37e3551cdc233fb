// The glyphs of the fonts in the HII database.
#pragma once

#include "uefi/base.h"
#include "uefi/graphics.h"

namespace qv {

// The cell of a narrow glyph; a wide one takes two.
inline constexpr size_t kGlyphWidth = 8;
inline constexpr size_t kGlyphHeight = 19;

struct ImageOutput {
  uint16_t width;
  uint16_t height;
  BltPixel* bitmap;
};
static_assert(sizeof(ImageOutput) == 16);

struct HiiFontProtocol {
  static constexpr Guid kGuid = "E9CA4775-8657-47FC-97E7-7ED65A084324"_guid;
  UnusedSlot string_to_image;
  UnusedSlot string_id_to_image;
  // Without `font`, in the system's font and colours. `*image` must be null; the image and its
  // bitmap are both the caller's to free.
  Status(EFIAPI* GetGlyph)(HiiFontProtocol* self, char16_t character, const void* font,
                           ImageOutput** image, size_t* baseline);
  UnusedSlot get_font_info;
};

}  // namespace qv
