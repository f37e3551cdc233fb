#include "board/dialogs/display.h"

#include "board/dialogs/strings.h"
#include "lib/uefi/dxe/console.h"

namespace qv::board {
namespace {

constexpr Guid kStringsGuid = "C7062EBD-4CA2-4E9E-A12B-BF91F0FA97C6"_guid;

}  // namespace

Display::Display() : texts_(kStringsGuid, strings::kPackages) {}

PoolText Display::SmallPrint(StringId id) {
  Ignore(texts_.Add());
  return texts_.GetDriverString(id).ValueOr({});
}

Status Display::Show(Box box) {
  const bool needs_picture = box.picture && box.picture->placement == PicturePlacement::kChallenge;
  const PoolText note = needs_picture ? SmallPrint(strings::kPictureElsewhere) : PoolText();
  box.instead_of_picture = note;

  const Status on_screen = screen_.Show(box);
  const Status on_terminal = terminal_.Show(box);
  return on_screen == Status::kNotFound || !on_terminal.IsError() ? on_terminal : on_screen;
}

void Display::Remove() {
  screen_.Remove();
  terminal_.Remove();
}

void Display::Clear() {
  BlankScreen();
  screen_.Clear();
  Remove();
}

}  // namespace qv::board
