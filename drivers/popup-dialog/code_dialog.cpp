#include "drivers/popup-dialog/code_dialog.h"

#include "drivers/popup-dialog/code_entry.h"
#include "lib/driver-support/random.h"
#include "lib/uefi/dxe/console.h"
#include "lib/uefi/dxe/events.h"
#include "lib/uefi/format.h"

namespace qv::popup_dialog {
namespace {

constexpr size_t kCountdownCapacity = 40;

std::optional<InputKey> ReadCodeKey() { return ReadKey(); }

class CodeBox {
 public:
  CodeBox(const MessageDialogProtocol& renderer, const CodeQuestion& question, uint32_t code,
          const DriverStrings& hints)
      : renderer_(renderer),
        question_(question),
        hints_(hints),
        expected_(FormatCode(code, question.digits, question.base)),
        typed_(question.digits, question.base),
        pager_(question.lines) {}

  Status BuildLines() {
    TRY(AddLines(lines_, question_.lines));
    TRY(AddLowerLine(question_.prompt));
    if (question_.show_code) TRY(AddLowerLine(expected_.c_str()));
    if (question_.show_typed) TRY(AddLowerLine(typed_.text().c_str()));
    if (HasTimeout()) TRY(AddLowerLine(countdown_.c_str()));
    return Status::kSuccess;
  }

  Status Run() {
    start_ = ReadRtcTime();
    ShowSecondsLeft(question_.timeout_seconds);
    FetchHint();
    // The console delivers keys only at the lowest priority.
    const TplScope tpl(Tpl::kApplication);
    PromptBeep();
    DiscardWaitingKeys();  // Only what is typed once the box is up may answer it.
    Draw();

    Outcome outcome;
    while (!(outcome = Poll())) Stall(kPollMicroseconds);
    factory_.Running();
    return *outcome;
  }

 private:
  // Empty while the entry goes on.
  using Outcome = std::optional<Status>;

  bool HasTimeout() const { return question_.timeout_seconds != 0; }

  Status AddLowerLine(const char16_t* text) {
    return AddLines(lower_lines_, std::array{u"", text});
  }

  Outcome Poll() {
    if (HasTimeout()) {
      const size_t elapsed = SecondsBetween(start_, ReadRtcTime());
      if (elapsed >= question_.timeout_seconds) return Status::kNotFound;
      ShowSecondsLeft(question_.timeout_seconds - elapsed);
    }
    if (const Outcome outcome = TakeKey()) return outcome;
    if (needs_redraw_) {
      factory_.Running();
      Draw();
    }
    return std::nullopt;
  }

  Outcome TakeKey() {
    // Nobody may answer a box that they cannot see. Only a count-down would draw it again.
    if (draw_status_ != Status::kSuccess) return HasTimeout() ? Outcome() : draw_status_;
    const std::optional<InputKey> key = ReadCodeKey();
    if (!key) return std::nullopt;
    if (key->scan_code == ScanCode::kEscape) {
      return question_.esc_cancels ? Status::kAborted : Outcome();
    }
    if (key->character == u'\r' || key->character == u'\n') {
      return typed_.text().view() == expected_.view() ? Status::kSuccess : Status::kAborted;
    }
    needs_redraw_ |= Page(key->scan_code) || Edit(key->character);
    return std::nullopt;
  }

  bool Page(ScanCode key) {
    const bool moved =
        (key == ScanCode::kPageUp && pager_.Up()) || (key == ScanCode::kPageDown && pager_.Down());
    if (moved) FetchHint();
    return moved;
  }

  bool Edit(char16_t character) {
    if (character != kBackspaceKey.character) return typed_.Add(character);
    typed_.Backspace();
    return true;
  }

  void ShowSecondsLeft(size_t seconds) {
    countdown_ = Format<kCountdownCapacity>(u"Seconds Remaining: %d", seconds);
    needs_redraw_ = true;
  }

  void FetchHint() {
    const StringId id = pager_.Hint();
    hint_ = id == kNoString ? PoolText() : hints_.GetDriverString(id).ValueOr({});
  }

  void Draw() {
    draw_status_ = renderer_.DrawScrollingBox(
        question_.title, hint_.empty() ? nullptr : hint_.c_str(), nullptr, lines_.list(),
        lower_lines_.list(), 0, pager_.first_row(), Pager::kRowsShown);
    needs_redraw_ = false;
    factory_.Waiting();
  }

  const MessageDialogProtocol& renderer_;
  const CodeQuestion& question_;
  const DriverStrings& hints_;
  const FactoryNotifier factory_;

  // The lower lines point at these three texts, which change in place.
  const CodeText expected_;
  TypedCode typed_;
  FixedText<kCountdownCapacity> countdown_;

  DialogLines lines_;
  DialogLines lower_lines_;
  Pager pager_;
  PoolText hint_;
  RtcTime start_{};
  Status draw_status_ = Status::kNotStarted;
  bool needs_redraw_ = false;
};

// A short code takes only as many random bytes as it has digits.
Result<uint32_t> DrawRandomCode(size_t digits) {
  std::array<uint8_t, kMaxCodeDigits> bytes{};
  TRY(FillRandom(std::span(bytes).first(digits == kUnpaddedCode ? sizeof(uint32_t) : digits)));
  return LoadRecord<uint32_t>(bytes);
}

}  // namespace

Status AskForCode(const CodeQuestion& question, uint32_t code, DriverStrings& hints) {
  // Not kNotFound, which callers take for the time-out.
  const auto* renderer = Locate<MessageDialogProtocol>();
  if (!renderer) return Status::kOutOfResources;
  CodeBox box(*renderer, question, code, hints);
  TRY(box.BuildLines());
  Ignore(hints.Add());

  SetPromptFlag(true);
  const Status outcome = box.Run();
  OutcomeBeep(outcome == Status::kSuccess);
  SetPromptFlag(false);
  return outcome;
}

Status AskForRandomCode(const CodeQuestion& question, DriverStrings& hints) {
  const uint32_t code = TRY(DrawRandomCode(question.digits));
  PromptBeep();
  const Status outcome = AskForCode(question, code, hints);
  OutcomeBeep(outcome == Status::kSuccess);
  return outcome;
}

}  // namespace qv::popup_dialog
