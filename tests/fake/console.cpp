#include "tests/fake/console.h"

#include "tests/fake/events.h"
#include "tests/fake/protocols.h"

namespace qv::fake {
namespace {

// A loop that polls without stalling would stop virtual time for good.
constexpr size_t kPollsThatTakeTime = 16;
constexpr size_t kBusyPollMicroseconds = 100'000;

}  // namespace

void Console::Press(InputKey key, Duration after) {
  if (script_.empty()) waiting_since_.reset();
  script_.push_back({key, after});
}

void Console::Type(std::u16string_view text) {
  for (char16_t character : text) Press({ScanCode::kNone, character});
}

std::u16string Console::Row(size_t row) const {
  const std::u16string& line = screen_.at(row);
  return line.substr(0, line.find_last_not_of(u' ') + 1);
}

void Console::PowerOn(SystemTable& system) {
  buffer_.clear();
  script_.clear();
  waiting_since_.reset();
  mode_ = {.max_mode = 1,
           .attribute = TextAttribute(TextColor::kLightGray, TextColor::kBlack),
           .cursor_visible = true};
  (void)ClearScreen();
  output.clear();
  times_cleared = 0;

  input_protocol_ = {.Reset = kMember<&Console::ResetInput>,
                     .ReadKeyStroke = kMember<&Console::ReadKeyStroke>,
                     .wait_for_key = Events::Get().AddWaitEvent([this] { return KeyIsWaiting(); })};
  output_protocol_ = {.Reset = kMember<&Console::ResetOutput>,
                      .OutputString = kMember<&Console::OutputString>,
                      .QueryMode = kMember<&Console::QueryMode>,
                      .SetMode = kMember<&Console::SetMode>,
                      .SetAttribute = kMember<&Console::SetAttribute>,
                      .ClearScreen = kMember<&Console::ClearScreen>,
                      .SetCursorPosition = kMember<&Console::SetCursorPosition>,
                      .EnableCursor = kMember<&Console::EnableCursor>,
                      .mode = &mode_};
  system.console_in = &input_protocol_;
  system.console_in_handle = Protocols::Get().Install(&input_protocol_);
  system.console_out = system.standard_error = &output_protocol_;
  system.console_out_handle = Protocols::Get().Install(&output_protocol_);
  system.standard_error_handle = system.console_out_handle;
}

bool Console::KeyIsWaiting() {
  if (!buffer_.empty()) return true;
  Clock& clock = Clock::Get();
  idle_polls_ = clock.elapsed() == last_poll_ ? idle_polls_ + 1 : 0;
  if (idle_polls_ >= kPollsThatTakeTime) (void)clock.Stall(kBusyPollMicroseconds);
  last_poll_ = clock.elapsed();

  if (!waiting_since_) waiting_since_ = last_poll_;
  const Duration waited = last_poll_ - *waiting_since_;
  if (script_.empty() || waited == Duration() || waited < script_.front().after) return false;
  buffer_.push_back(script_.front().key);
  script_.pop_front();
  waiting_since_.reset();
  return true;
}

Status Console::ResetInput(Boolean) {
  buffer_.clear();
  return Status::kSuccess;
}

Status Console::ReadKeyStroke(InputKey* key) {
  if (!KeyIsWaiting()) return Status::kNotReady;
  *key = buffer_.front();
  buffer_.pop_front();
  return Status::kSuccess;
}

Status Console::ResetOutput(Boolean) { return ClearScreen(); }

Status Console::OutputString(const char16_t* text) {
  output += text;
  for (char16_t character : std::u16string_view(text)) Put(character);
  return Status::kSuccess;
}

Status Console::QueryMode(size_t mode, size_t* columns, size_t* rows) {
  if (mode != 0) return Status::kUnsupported;
  *columns = kColumns;
  *rows = kRows;
  return Status::kSuccess;
}

Status Console::SetMode(size_t mode) { return mode == 0 ? ClearScreen() : Status::kUnsupported; }

Status Console::SetAttribute(size_t attribute) {
  if (attribute > TextAttribute(TextColor::kWhite, TextColor::kLightGray)) {
    return Status::kUnsupported;
  }
  mode_.attribute = static_cast<int32_t>(attribute);
  return Status::kSuccess;
}

Status Console::ClearScreen() {
  ++times_cleared;
  screen_.assign(kRows, std::u16string(kColumns, u' '));
  return SetCursorPosition(0, 0);
}

Status Console::SetCursorPosition(size_t column, size_t row) {
  if (column >= kColumns || row >= kRows) return Status::kUnsupported;
  mode_.cursor_column = static_cast<int32_t>(column);
  mode_.cursor_row = static_cast<int32_t>(row);
  return Status::kSuccess;
}

Status Console::EnableCursor(Boolean visible) {
  mode_.cursor_visible = visible;
  return Status::kSuccess;
}

void Console::Put(char16_t character) {
  if (character == u'\n') return NewLine();
  if (character == u'\r') {
    mode_.cursor_column = 0;
  } else if (character == u'\b') {
    if (mode_.cursor_column > 0) --mode_.cursor_column;
  } else {
    screen_[mode_.cursor_row][mode_.cursor_column] = character;
    if (++mode_.cursor_column < int{kColumns}) return;
    mode_.cursor_column = 0;
    NewLine();
  }
}

void Console::NewLine() {
  if (++mode_.cursor_row < int{kRows}) return;
  --mode_.cursor_row;
  screen_.erase(screen_.begin());
  screen_.emplace_back(kColumns, u' ');
}

}  // namespace qv::fake
