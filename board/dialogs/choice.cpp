#include "board/dialogs/choice.h"

#include "board/dialogs/keyboard.h"
#include "board/dialogs/strings.h"
#include "lib/uefi/format.h"

namespace qv::board {
namespace {

size_t SelectionAfter(InputKey key, size_t selected, size_t count) {
  if (key.scan_code == ScanCode::kUp || key.scan_code == ScanCode::kLeft) {
    return (selected + count - 1) % count;
  }
  if (key.scan_code == ScanCode::kDown || key.scan_code == ScanCode::kRight ||
      key.character == u'\t') {
    return (selected + 1) % count;
  }
  return selected;
}

}  // namespace

Result<size_t> AskForChoice(Display& display, Box box, std::optional<size_t> timeout_seconds) {
  Keyboard keyboard;
  if (timeout_seconds) TRY(keyboard.StartCountdown(*timeout_seconds));
  const PoolText countdown_format = display.SmallPrint(strings::kSecondsRemaining);
  while (true) {
    const std::optional<size_t> seconds = keyboard.seconds_left();
    const auto countdown = Format<64>(countdown_format, seconds.value_or(0));
    box.notes[0] = seconds ? countdown.view() : Text();
    TRY(display.Show(box));

    const InputKey key = TRY(keyboard.Wait());
    if (key == kEscapeKey) return Status::kAborted;
    if (key == kEnterKey) return box.selected_item;
    const size_t selected = SelectionAfter(key, box.selected_item, box.items.size());
    if (selected != box.selected_item) keyboard.StopCountdown();
    box.selected_item = selected;
  }
}

}  // namespace qv::board
