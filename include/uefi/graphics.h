// The graphics screen, the display behind it and the logo shown on it.
#pragma once

#include "uefi/base.h"

namespace qv {

struct BltPixel {
  friend constexpr bool operator==(BltPixel, BltPixel) = default;

  uint8_t blue;
  uint8_t green;
  uint8_t red;
  uint8_t reserved;
};

enum class BltOperation : uint32_t { kVideoFill, kVideoToBuffer, kBufferToVideo, kVideoToVideo };

struct GraphicsModeInformation {
  uint32_t version;
  uint32_t horizontal_resolution;
  uint32_t vertical_resolution;
  uint32_t pixel_format;
  uint32_t pixel_masks[4];
  uint32_t pixels_per_scan_line;
};
static_assert(sizeof(GraphicsModeInformation) == 36);

struct GraphicsOutputMode {
  uint32_t max_mode;
  uint32_t mode;
  GraphicsModeInformation* info;
  size_t info_size;
  PhysicalAddress frame_buffer_base;
  size_t frame_buffer_size;
};

struct GraphicsOutputProtocol {
  static constexpr Guid kGuid = "9042A9DE-23DC-4A38-96FB-7ADED080516A"_guid;
  // `info` is the caller's to free.
  Status(EFIAPI* QueryMode)(GraphicsOutputProtocol* self, uint32_t mode, size_t* info_size,
                            GraphicsModeInformation** info);
  Status(EFIAPI* SetMode)(GraphicsOutputProtocol* self, uint32_t mode);
  Status(EFIAPI* Blt)(GraphicsOutputProtocol* self, BltPixel* buffer, BltOperation operation,
                      size_t source_x, size_t source_y, size_t destination_x, size_t destination_y,
                      size_t width, size_t height, size_t bytes_per_row);
  GraphicsOutputMode* mode;
};

// The start of a display's EDID block.
struct EdidHeader {
  uint8_t identification[20];
  uint8_t video_input;
  uint8_t width_in_cm;
  uint8_t height_in_cm;
};
static_assert(offsetof(EdidHeader, width_in_cm) == 21);

struct EdidActiveProtocol {
  static constexpr Guid kGuid = "BD8C1056-9F36-44EC-92A8-A6337F817986"_guid;
  uint32_t size;
  const uint8_t* edid;
};

struct BootLogoProtocol {
  static constexpr Guid kGuid = "CDEA2BD3-FC25-4C1C-B97C-B31186064990"_guid;
  // A null picture says that the logo is no longer on the screen.
  Status(EFIAPI* SetBootLogo)(BootLogoProtocol* self, const BltPixel* picture, size_t x, size_t y,
                              size_t width, size_t height);
};

}  // namespace qv
