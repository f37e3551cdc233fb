#include "lib/driver-support/graphics_modes.h"

#include <compare>

#include "lib/uefi/dxe/handles.h"
#include "uefi/graphics.h"

namespace qv {
namespace {

struct Resolution {
  friend auto operator<=>(Resolution, Resolution) = default;

  uint32_t width;
  uint32_t height;
};

GraphicsOutputProtocol* ConsoleScreen() {
  return ProtocolOn<GraphicsOutputProtocol>(System().console_out_handle);
}

// Zero by zero for a mode that cannot be queried.
Resolution ResolutionOf(GraphicsOutputProtocol& screen, uint32_t mode) {
  size_t size = 0;
  GraphicsModeInformation* answer = nullptr;
  if (screen.QueryMode(&screen, mode, &size, &answer).IsError()) return {};
  const auto info = PoolPtr<GraphicsModeInformation>::Adopt(answer);
  return {info->horizontal_resolution, info->vertical_resolution};
}

}  // namespace

void SetGraphicsModeLargest() {
  GraphicsOutputProtocol* screen = ConsoleScreen();
  if (!screen) return;
  uint32_t best_mode = 0;
  Resolution best{};
  for (uint32_t mode = 0; mode < screen->mode->max_mode; ++mode) {
    const Resolution resolution = ResolutionOf(*screen, mode);
    if (resolution <= best) continue;
    best = resolution;
    best_mode = mode;
  }
  Ignore(screen->SetMode(screen, best_mode));
}

void SetGraphicsMode1024x768() {
  GraphicsOutputProtocol* screen = ConsoleScreen();
  if (!screen) return;
  for (uint32_t mode = 0; mode < screen->mode->max_mode; ++mode) {
    if (ResolutionOf(*screen, mode) != Resolution{1024, 768}) continue;
    Ignore(screen->SetMode(screen, mode));
    return;
  }
}

}  // namespace qv
