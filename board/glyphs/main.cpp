// Lets the screen show every language: the stock font ends with Latin-1.
#include "board/glyphs/font.h"
#include "board/glyphs/wide_text.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/events.h"
#include "lib/uefi/dxe/handles.h"
#include "lib/uefi/dxe/hii.h"
#include "uefi/device_path.h"
#include "uefi/graphics.h"

namespace qv::board {
namespace {

constexpr Guid kFontListGuid = "3F6C81D2-7A45-4B9E-A0C3-58E2D917B46B"_guid;

// The system's console has no device path; it also writes to the serial port, which needs no help.
bool IsScreen(Handle console) {
  return HasProtocol<GraphicsOutputProtocol>(console) && HasProtocol<DevicePathProtocol>(console);
}

class Glyphs {
 public:
  Status Start() {
    return new_console_.WatchProtocol<SimpleTextOutputProtocol>(Bind<&Glyphs::ServeScreens>(this));
  }

 private:
  // Fonts are searched in the order of their arrival. By now the stock one is there, so English
  // text is drawn as fast as without ours.
  void ServeScreens() {
    for (const Handle handle : HandlesWith<SimpleTextOutputProtocol>().ValueOr({})) {
      if (!IsScreen(handle)) continue;
      if (!font_.handle()) Ignore(font_.Add(kFontListGuid, {kFontPackage}));
      Wrap(*ProtocolOn<SimpleTextOutputProtocol>(handle));
    }
  }

  // One driver serves all screens, so they share the function.
  void Wrap(SimpleTextOutputProtocol& console) {
    if (console.OutputString == OutputString) return;
    stock_output_ = std::exchange(console.OutputString, OutputString);
  }

  static Status EFIAPI OutputString(SimpleTextOutputProtocol* console, const char16_t* text) {
    return PrintWithWidthMarkers(Instance<Glyphs>().stock_output_, console, text);
  }

  Event new_console_;
  HiiPackageList font_;
  OutputStringFunction stock_output_ = nullptr;
};

}  // namespace
}  // namespace qv::board

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<board::Glyphs>(); }
