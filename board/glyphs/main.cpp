// Lets the screen show every language: the stock font ends with Latin-1.
#include "board/glyphs/cursor_correction.h"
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

// The system's console has no device path. It also writes to the serial port, which takes no
// markers.
bool IsScreen(Handle console) {
  return HasProtocol<GraphicsOutputProtocol>(console) && HasProtocol<DevicePathProtocol>(console);
}

template <class Function>
void Wrap(Function& member, Function wrapper, Function& stock) {
  if (member != wrapper) stock = std::exchange(member, wrapper);
}

class Glyphs {
 public:
  Status Start() {
    return new_console_.WatchProtocol<SimpleTextOutputProtocol>(Bind<&Glyphs::OnNewConsole>(this));
  }

 private:
  void OnNewConsole() {
    for (const Handle handle : HandlesWith<SimpleTextOutputProtocol>().ValueOr({})) {
      if (IsScreen(handle)) ServeScreen(*ProtocolOn<SimpleTextOutputProtocol>(handle));
    }
    if (SimpleTextOutputProtocol* console = System().console_out) {
      Wrap(console->OutputString, Print, stock_print_);
      Wrap(console->SetCursorPosition, Move, stock_move_);
    }
  }

  // Fonts are searched in the order of their arrival. By now the stock one is there, so English
  // text is drawn as fast as without ours. One driver serves all screens, with the same function.
  void ServeScreen(SimpleTextOutputProtocol& screen) {
    if (!font_.handle()) Ignore(font_.Add(kFontListGuid, {kFontPackage}));
    Wrap(screen.OutputString, PrintOnScreen, stock_print_on_screen_);
  }

  static Status EFIAPI PrintOnScreen(SimpleTextOutputProtocol* screen, const char16_t* text) {
    return PrintWithWidthMarkers(Instance<Glyphs>().stock_print_on_screen_, screen, text);
  }

  static Status EFIAPI Print(SimpleTextOutputProtocol* console, const char16_t* text) {
    Glyphs& self = Instance<Glyphs>();
    return self.stock_print_(console, self.cursor_.OnPrint(text));
  }

  static Status EFIAPI Move(SimpleTextOutputProtocol* console, size_t column, size_t row) {
    Glyphs& self = Instance<Glyphs>();
    return self.stock_move_(console, self.cursor_.OnMove(column, row), row);
  }

  Event new_console_;
  HiiPackageList font_;
  CursorCorrection cursor_;
  OutputStringFunction stock_print_on_screen_ = nullptr;
  OutputStringFunction stock_print_ = nullptr;
  decltype(SimpleTextOutputProtocol::SetCursorPosition) stock_move_ = nullptr;
};

}  // namespace
}  // namespace qv::board

qv::Status qv::ImageMain(SystemTable&) { return StartDriver<board::Glyphs>(); }
