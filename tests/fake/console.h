// The text console: a scripted person at the keyboard, and a record of what was printed.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tests/fake/clock.h"
#include "tests/fake/component.h"

namespace qv::fake {

class Console : public Component<Console> {
 public:
  static constexpr size_t kColumns = 80;
  static constexpr size_t kRows = 25;

  // A scripted key is pressed only once the code waits for one: it has found the keyboard empty and
  // then let time pass, at least `after`. So a prompt that first throws stale keys away keeps it.
  void Press(InputKey key, Duration after = {});
  void Press(ScanCode key, Duration after = {}) { Press({key, 0}, after); }
  void Type(std::u16string_view text);
  // A key that is in the keyboard's buffer already.
  void PressAhead(InputKey key) { buffer_.push_back(key); }

  // What the screen shows now, without trailing blanks.
  std::u16string Row(size_t row) const;
  const TextOutputMode& mode() const { return mode_; }

  // Installs both protocols and enters them in the system table.
  void PowerOn(SystemTable& system);

  // Everything printed since power-on.
  std::u16string output;
  size_t times_cleared = 0;

 private:
  struct ScriptedKey {
    InputKey key;
    Duration after;
  };

  bool KeyIsWaiting();
  Status ResetInput(Boolean extended_verification);
  Status ReadKeyStroke(InputKey* key);
  Status ResetOutput(Boolean extended_verification);
  Status OutputString(const char16_t* text);
  Status QueryMode(size_t mode, size_t* columns, size_t* rows);
  Status SetMode(size_t mode);
  Status SetAttribute(size_t attribute);
  Status ClearScreen();
  Status SetCursorPosition(size_t column, size_t row);
  Status EnableCursor(Boolean visible);
  void Put(char16_t character);
  void NewLine();

  SimpleTextInputProtocol input_protocol_{};
  SimpleTextOutputProtocol output_protocol_{};
  TextOutputMode mode_{};
  std::vector<std::u16string> screen_;
  std::deque<InputKey> buffer_;
  std::deque<ScriptedKey> script_;
  std::optional<Duration> waiting_since_;
  size_t idle_polls_ = 0;
  Duration last_poll_{};
};

}  // namespace qv::fake
