#include "drivers/authentication/challenge_picture.h"

#include "drivers/authentication/qr_bitmap.h"
#include "lib/uefi/dxe/handles.h"
#include "uefi/graphics.h"

namespace qv::authentication {
namespace {

// A 4:3 mode stretched over a wide panel has pixels whose sides are about three to four.
ModuleShape ShapeFor(const EdidHeader& panel, const GraphicsModeInformation& mode) {
  const uint64_t pixel_width = uint64_t{panel.width_in_cm} * mode.vertical_resolution;
  const uint64_t pixel_height = uint64_t{panel.height_in_cm} * mode.horizontal_resolution;
  const auto [shorter, longer] = std::minmax(pixel_width, pixel_height);
  const uint64_t tenths = longer == 0 ? 0 : 10 * shorter / longer;
  return tenths >= 7 && tenths <= 9 ? ModuleShape{3, 4} : ModuleShape{};
}

// Nothing when the screen does not tell its size.
std::optional<ModuleShape> ShapeOnScreen(Handle screen) {
  auto* graphics = ProtocolOn<GraphicsOutputProtocol>(screen);
  const auto* edid = ProtocolOn<EdidActiveProtocol>(screen);
  if (!graphics || !edid || !edid->edid) return std::nullopt;
  const auto panel = LoadRecord<EdidHeader>({edid->edid, edid->size});
  if (panel.width_in_cm == 0 && panel.height_in_cm == 0) return std::nullopt;

  size_t size = 0;
  GraphicsModeInformation* mode = nullptr;
  if (graphics->QueryMode(graphics, graphics->mode->mode, &size, &mode).IsError()) {
    return std::nullopt;
  }
  return ShapeFor(panel, *PoolPtr<GraphicsModeInformation>::Adopt(mode));
}

ModuleShape GetPanelModuleAspect() {
  for (Handle screen : HandlesWith<GraphicsOutputProtocol>().ValueOr({})) {
    if (const std::optional<ModuleShape> shape = ShapeOnScreen(screen)) return *shape;
  }
  return {};
}

Result<PoolBytes> FetchChallenge(const PasswordStoreProtocol& store, const UserRecord& key_holder) {
  uint32_t unavailable = 0;
  size_t size = 0;
  const auto ask = [&](void* buffer) {
    unavailable = 1;
    return store.GetChallenge(key_holder.handle, PasswordStoreProtocol::kChallengeAsText,
                              CredentialKind::kChallengeResponse, &key_holder, &unavailable, buffer,
                              &size);
  };
  const Status probe = ask(nullptr);
  if (probe != Status::kBufferTooSmall || unavailable != 0) return probe;
  PoolBytes challenge = TRY(PoolBytes::Allocate(size));
  TRY(ask(challenge.data()));
  challenge.Truncate(size);
  return challenge;
}

}  // namespace

Result<PoolBytes> BuildChallengePicture(const PasswordStoreProtocol& store,
                                        const UserRecord& key_holder) {
  const PoolBytes challenge = TRY(FetchChallenge(store, key_holder));
  return TextToQrBitmap(challenge, GetPanelModuleAspect());
}

}  // namespace qv::authentication
