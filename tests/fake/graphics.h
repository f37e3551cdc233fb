// A graphics screen on the console's handle, with the modes that the test gives it.
#pragma once

#include <vector>

#include "tests/fake/component.h"
#include "uefi/graphics.h"

namespace qv::fake {

class Graphics : public Component<Graphics> {
 public:
  struct Resolution {
    uint32_t width;  // 0 for a mode that cannot be queried.
    uint32_t height;
  };

  // It starts in the first mode, all black.
  void Install(std::vector<Resolution> modes);

  BltPixel& At(size_t x, size_t y) { return pixels.at(y * info_.horizontal_resolution + x); }

  std::vector<BltPixel> pixels;
  std::vector<uint32_t> modes_set;
  size_t pixels_written = 0;

 private:
  void Enter(uint32_t mode);
  Status QueryMode(uint32_t mode, size_t* info_size, GraphicsModeInformation** info);
  Status SetMode(uint32_t mode);
  Status Blt(BltPixel* buffer, BltOperation operation, size_t source_x, size_t source_y,
             size_t destination_x, size_t destination_y, size_t width, size_t height,
             size_t bytes_per_row);

  std::vector<Resolution> modes_;
  GraphicsModeInformation info_{};
  GraphicsOutputMode mode_{};
  GraphicsOutputProtocol protocol_{};
};

}  // namespace qv::fake
