// Runs as a boot loader. A letter brings up a dialog, and the outcome is printed.
#include "lib/driver-support/dialog_lists.h"
#include "lib/driver-support/prompt.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/events.h"
#include "lib/uefi/format.h"
#include "qv/popup_dialog.h"

namespace qv {
namespace {

using Detail = FixedText<40>;

Status AskForKey(Detail& detail) {
  const char16_t* lines[] = {u"Press F1 or F2.", nullptr};
  const InputKey keys[] = {{ScanCode::kF1, 0}, {ScanCode::kF2, 0}};
  size_t index = 0;
  const Status status = TRY(Require<PopupDialogProtocol>())
                            ->KeyDialogEx(u"Key", lines, 1, keys, 2, true, 5, &index, false);
  detail = Format<40>(u"key %d", index);
  return status;
}

Status AskForCode() {
  TextList lines;
  for (int row = 1; row <= 20; ++row) TRY(lines.Add(TRY(FormatPool(u"This is row %02d.", row))));
  return TRY(Require<PopupDialogProtocol>())
      ->RandomCodeDialogEx(u"Code", lines.list(), lines.size(), u"Type this code:", 6, true,
                           CodeBase::kHexadecimal, 600, true, false);
}

Status AskForChoice(Detail& detail) {
  DialogLines lines;
  TRY(lines.Add({.text =
                     u"A line that is much too long for the eighty columns of a serial console "
                     u"goes on in the next row, and on a wide screen it needs a second row too, "
                     u"since it is that long."}));
  TRY(lines.Add({.highlighted = true, .text = u"Grüße, Привет, 設定を保存します。"}));
  DialogItems items;
  TRY(items.Add({u"Continue", 10}));
  TRY(items.Add({u"Shut Down", 20}));
  uint64_t value = 0;
  const Status status = TRY(Require<MessageDialogProtocol>())
                            ->Choose(u"Choice", nullptr, lines.list(), items.list(), 0, true, false,
                                     1, &value, true, 120, true);
  detail = Format<40>(u"value %d", value);
  return status;
}

Status AskForText(Detail& detail) {
  DialogLines lines;
  TRY(lines.Add({.text = u"Type a name."}));
  uint16_t length = 0;
  char16_t* text = nullptr;
  TRY(TRY(Require<MessageDialogProtocol>())
          ->ReadText(u"Text", nullptr, lines.list(), nullptr, 20, &length, &text));
  detail = Detail(PoolText::Adopt(text));
  return Status::kSuccess;
}

Status Show(char16_t letter, Detail& detail) {
  const UiSession session(Guid{});
  // As a notification would.
  const TplScope tpl(Tpl::kCallback);
  if (letter == u'k') return AskForKey(detail);
  if (letter == u'c') return AskForCode();
  return letter == u'b' ? AskForChoice(detail) : AskForText(detail);
}

Text NameOf(Status status) {
  if (status == Status::kSuccess) return u"success";
  if (status == Status::kTimeout) return u"time-out";
  return status == Status::kAborted ? u"aborted" : u"failure";
}

}  // namespace

Status ImageMain(SystemTable& system) {
  Ignore(system.console_out->OutputString(system.console_out, u"Tour ready.\r\n"));
  for (InputKey key{};;) {
    size_t index = 0;
    TRY(BootServices().WaitForEvent(1, &system.console_in->wait_for_key, &index));
    TRY(system.console_in->ReadKeyStroke(system.console_in, &key));
    Detail detail;
    const Status status = Show(key.character, detail);
    const auto outcome = Format<80>(u"Outcome: %s (%s)\r\n", NameOf(status), detail);
    Ignore(system.console_out->OutputString(system.console_out, outcome.c_str()));
  }
}

}  // namespace qv
