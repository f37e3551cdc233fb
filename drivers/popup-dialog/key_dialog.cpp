#include "drivers/popup-dialog/key_dialog.h"

#include "lib/uefi/dxe/console.h"
#include "lib/uefi/dxe/events.h"
#include "lib/uefi/format.h"

namespace qv::popup_dialog {
namespace {

using KeyIndex = std::optional<size_t>;

// A flood of other keys must not stop the count-down.
constexpr int kMaxReadsPerPoll = 16;
constexpr size_t kCountdownCapacity = 24;

KeyIndex PollDialogKeys(std::span<const InputKey> keys) {
  // The console delivers keys only at the lowest priority.
  const TplScope tpl(Tpl::kApplication);
  for (int reads = 0; reads < kMaxReadsPerPoll; ++reads) {
    const std::optional<InputKey> key = ReadKey();
    if (!key) break;
    const auto match = std::find(keys.begin(), keys.end(), *key);
    if (match != keys.end()) return match - keys.begin();
  }
  return std::nullopt;
}

KeyIndex WaitOneSecond(std::span<const InputKey> keys) {
  for (size_t waited = 0; waited < kMicrosecondsPerSecond; waited += kPollMicroseconds) {
    Stall(kPollMicroseconds);
    if (const KeyIndex pressed = PollDialogKeys(keys)) return pressed;
  }
  return std::nullopt;
}

class KeyBox {
 public:
  KeyBox(const MessageDialogProtocol& renderer, const KeyQuestion& question)
      : renderer_(renderer), question_(question) {}

  Status BuildLines() {
    TRY(AddLines(lines_, question_.lines));
    if (!question_.show_countdown) return Status::kSuccess;
    return AddLines(lines_, std::array{u" ", countdown_.c_str()});
  }

  KeyIndex WaitForKey() {
    if (question_.timeout_seconds == 0) return WaitForEver();
    for (size_t left = question_.timeout_seconds; left > 0; --left) {
      countdown_ = Format<kCountdownCapacity>(u"Seconds Remaining: %4d", left);
      if (question_.show_countdown || left == question_.timeout_seconds) Draw();
      if (const KeyIndex pressed = WaitOneSecond(question_.keys)) return pressed;
    }
    return std::nullopt;
  }

 private:
  KeyIndex WaitForEver() const {
    while (true) {
      Draw();
      if (const KeyIndex pressed = WaitOneSecond(question_.keys)) return pressed;
    }
  }

  // The keys work whether or not the box could be drawn.
  void Draw() const { Ignore(renderer_.DrawBox(question_.title, nullptr, lines_.list(), nullptr)); }

  const MessageDialogProtocol& renderer_;
  const KeyQuestion& question_;
  FixedText<kCountdownCapacity> countdown_;
  DialogLines lines_;
};

}  // namespace

Status AskForKey(const KeyQuestion& question, size_t& key_index) {
  KeyBox box(*TRY(Require<MessageDialogProtocol>()), question);
  TRY(box.BuildLines());
  const FactoryNotifier factory;

  SetPromptFlag(true);
  PromptBeep();
  factory.Waiting();
  const KeyIndex pressed = box.WaitForKey();
  factory.Running();
  ClearScreen();
  SetPromptFlag(false);

  key_index = pressed.value_or(question.keys.size());
  return pressed ? Status::kSuccess : Status::kTimeout;
}

}  // namespace qv::popup_dialog
