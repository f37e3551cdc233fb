#include "lib/driver-support/code_confirmation.h"

#include "lib/driver-support/message_box.h"
#include "lib/driver-support/prompt.h"
#include "lib/uefi/protocols.h"
#include "qv/popup_dialog.h"

namespace qv {
namespace {

constexpr size_t kCodeDigits = 4;
constexpr size_t kNoTimeout = 0;

Status Ask(const DriverStrings& strings, const CodeConfirmation& question) {
  const auto* popup = TRY(Require<PopupDialogProtocol>());
  const PoolText title = TRY(strings.GetDriverString(question.title));
  const PoolText prompt = TRY(strings.GetDriverString(question.prompt));
  TextList lines;
  for (const StringId id : question.lines) {
    // Nobody should confirm a change whose warning was lost for want of memory.
    const Status added = AddDialogTextLine(lines, strings, id);
    if (added == Status::kOutOfResources) return added;
  }

  const UiSession session(strings.guid());
  return popup->RandomCodeDialogEx(title.c_str(), lines.list(), lines.size(), prompt.c_str(),
                                   kCodeDigits, /*show_typed=*/true, CodeBase::kDecimal, kNoTimeout,
                                   /*esc_cancels=*/true, question.skippable);
}

}  // namespace

bool ConfirmWithRandomCode(const DriverStrings& strings, const CodeConfirmation& question) {
  return Ask(strings, question) == Status::kSuccess;
}

}  // namespace qv
