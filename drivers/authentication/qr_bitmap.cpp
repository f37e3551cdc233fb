#include "drivers/authentication/qr_bitmap.h"

#include <qrcodegen/qrcodegen.h>

#include <array>

#include "lib/uefi/stack_guard.h"
#include "uefi/graphics.h"

namespace qv::authentication {
namespace {

constexpr size_t kEncoderBufferSize = qrcodegen_BUFFER_LEN_MAX;
constexpr int kQuietZoneModules = 4;
constexpr size_t kWantedHeight = 400;
constexpr size_t kRowAlignment = 4;

struct [[gnu::packed]] BmpHeader {
  char signature[2] = {'B', 'M'};
  uint32_t file_size;
  uint32_t reserved = 0;
  uint32_t pixel_offset;
  uint32_t information_size = 40;
  uint32_t width;
  uint32_t height;  // Positive: the rows are stored from the bottom up.
  uint16_t planes = 1;
  uint16_t bits_per_pixel = 8;
  uint8_t defaults[24] = {};
};
static_assert(sizeof(BmpHeader) == 54);

constexpr uint8_t kLight = 0;
constexpr uint8_t kDark = 1;

constexpr auto kPalette = [] {
  std::array<BltPixel, 256> palette{};
  palette.fill({.green = 0xFF});
  palette[kLight] = {.blue = 0xFF, .green = 0xFF, .red = 0xFF};
  palette[kDark] = {};
  return palette;
}();

constexpr size_t kPixelOffset = sizeof(BmpHeader) + sizeof kPalette;

// The symbol in the encoder's own form.
Result<PoolBytes> Encode(Bytes text) {
  if (text.size() >= kEncoderBufferSize) return Status::kInvalidParameter;
  PoolBytes copy = TRY(PoolBytes::Allocate(kEncoderBufferSize + 1));
  CopyMemBounded(copy, text);
  PoolBytes symbol = TRY(PoolBytes::Allocate(kEncoderBufferSize));

  bool encoded = false;
  const auto* characters = reinterpret_cast<const char*>(copy.data());
  if (qrcodegen_isAlphanumeric(characters)) {
    PoolBytes work = TRY(PoolBytes::Allocate(kEncoderBufferSize));
    encoded = qrcodegen_encodeText(characters, work.data(), symbol.data(), qrcodegen_Ecc_LOW,
                                   qrcodegen_VERSION_MIN, qrcodegen_VERSION_MAX,
                                   qrcodegen_Mask_AUTO, /*boostEcl=*/false);
  } else {
    encoded = qrcodegen_encodeBinary(copy.data(), text.size(), symbol.data(), qrcodegen_Ecc_LOW,
                                     qrcodegen_VERSION_MIN, qrcodegen_VERSION_MAX,
                                     qrcodegen_Mask_AUTO, /*boostEcl=*/false);
  }
  if (!encoded) return Status::kDeviceError;
  return symbol;
}

// As large as the wanted height allows, but never smaller than it is.
ModuleShape Enlarged(ModuleShape shape, size_t modules_per_side) {
  const size_t scale = std::max<size_t>(kWantedHeight / (shape.height * modules_per_side), 1);
  return {shape.width * scale, shape.height * scale};
}

void FillQrModule(MutableBytes pixels, size_t row_size, size_t column, size_t row,
                  ModuleShape module) {
  for (size_t y = row * module.height; y < (row + 1) * module.height; ++y) {
    std::ranges::fill(pixels.subspan(y * row_size + column * module.width, module.width), kDark);
  }
}

Result<PoolBytes> QrToBitmap(Bytes symbol, ModuleShape shape) {
  const int symbol_size = qrcodegen_getSize(symbol.data());
  const size_t modules_per_side = symbol_size + 2 * kQuietZoneModules;
  const ModuleShape module = Enlarged(shape, modules_per_side);
  const size_t width = module.width * modules_per_side;
  const size_t height = module.height * modules_per_side;
  const size_t row_size = (width + kRowAlignment - 1) / kRowAlignment * kRowAlignment;

  PoolBytes bmp = TRY(PoolBytes::Allocate(kPixelOffset + row_size * height));
  const BmpHeader header{.file_size = static_cast<uint32_t>(bmp.size()),
                         .pixel_offset = kPixelOffset,
                         .width = static_cast<uint32_t>(width),
                         .height = static_cast<uint32_t>(height)};
  CopyMemBounded(bmp, BytesOf(header));
  CopyMemBounded(MutableBytes(bmp).subspan(sizeof header), BytesOf(kPalette));

  const MutableBytes pixels = MutableBytes(bmp).subspan(kPixelOffset);
  for (int y = 0; y < symbol_size; ++y) {
    const int row_from_bottom = kQuietZoneModules + symbol_size - 1 - y;
    for (int x = 0; x < symbol_size; ++x) {
      if (!qrcodegen_getModule(symbol.data(), x, y)) continue;
      FillQrModule(pixels, row_size, kQuietZoneModules + x, row_from_bottom, module);
    }
  }
  return bmp;
}

}  // namespace

Result<PoolBytes> TextToQrBitmap(Bytes text, ModuleShape shape) {
  const StackGuardScope stack_guard;
  return QrToBitmap(TRY(Encode(text)), shape);
}

}  // namespace qv::authentication
