#include "board/dialogs/display.h"

#include "lib/uefi/dxe/services.h"

namespace qv::board {

Status Display::Show(const Box& box) {
  const Status on_screen = screen_.Show(box);
  const Status on_terminal = terminal_.Show(box);
  return on_screen == Status::kNotFound || !on_terminal.IsError() ? on_terminal : on_screen;
}

void Display::Remove() {
  screen_.Remove();
  terminal_.Remove();
}

void Display::Clear() {
  SimpleTextOutputProtocol* console = System().console_out;
  Ignore(console->SetAttribute(console, TextAttribute(TextColor::kLightGray, TextColor::kBlack)));
  Ignore(console->ClearScreen(console));
  screen_.Clear();
  Remove();
}

}  // namespace qv::board
