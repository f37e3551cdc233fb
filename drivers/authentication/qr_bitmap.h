// A text as a QR Code in a BMP file.
#pragma once

#include "lib/uefi/pool.h"

namespace qv::authentication {

// The proportions in pixels that make a module look square.
struct ModuleShape {
  size_t width = 1;
  size_t height = 1;
};

// kInvalidParameter for a text that the encoder's buffers cannot hold, kDeviceError for one that no
// symbol can.
Result<PoolBytes> TextToQrBitmap(Bytes text, ModuleShape shape);

}  // namespace qv::authentication
