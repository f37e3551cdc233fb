// Scripted stand-ins for the two dialog services. They record every box and answer from a script.
//
//   fake::MessageDialogs dialogs;
//   dialogs.Install();
//   dialogs.script = {fake::Typed(u"secret"), fake::Chosen(1), fake::kEscaped};
//
// A box that waits when the script is empty throws WaitsForever.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "qv/message_dialog.h"
#include "qv/popup_dialog.h"
#include "tests/fake/blob.h"
#include "tests/fake/component.h"

namespace qv::fake {

using Texts = std::vector<std::u16string>;

struct DialogAnswer {
  Status status = Status::kSuccess;
  size_t index = 0;  // Of the item or of the key.
  std::u16string text;
  InputKey ending_key = kEnterKey;
  std::optional<size_t> layout;  // Picked from the menu before the entry ends.
  // A length other than that of `text`, as from a faulty renderer. The text is then handed out
  // whole, however long, and with a NUL after it.
  std::optional<uint16_t> reported_length;
};

inline DialogAnswer Chosen(size_t index) { return {.index = index}; }
inline DialogAnswer Typed(std::u16string text) { return {.text = std::move(text)}; }
inline DialogAnswer HotKey(ScanCode key) { return {.ending_key = {key, 0}}; }
inline DialogAnswer Failed(Status status) { return {.status = status}; }
inline const DialogAnswer kConfirmed{};
inline const DialogAnswer kEscaped = Failed(Status::kAborted);
inline const DialogAnswer kTimedOut = Failed(Status::kTimeout);

// The fields that a member has no argument for keep their defaults.
struct ShownBox {
  enum class Member {
    kDrawBox,
    kReadText,
    kChoose,
    kReadPassword,
    kReadPasswordTimed,
    kReadPasswordWithLayouts,
    kDrawScrollingBox,
  };

  friend bool operator==(const ShownBox&, const ShownBox&) = default;

  Member member;
  std::optional<std::u16string> title;
  Texts lines;
  Texts highlighted_lines;
  Blob picture;
  PicturePlacement placement{};
  std::optional<size_t> timeout_seconds;

  Texts items;
  std::vector<uint64_t> item_values;
  size_t default_item = 0;
  bool as_buttons = false;

  size_t max_length = 0;
  std::vector<ScanCode> hot_keys;
  std::optional<std::u16string> layout_title;
  Texts layouts;
  size_t preselected_layout = 0;

  std::optional<std::u16string> hint;
  Texts lower_lines;
  size_t first_row = 0;
  size_t row_count = 0;
};

class MessageDialogs : public Component<MessageDialogs> {
 public:
  // Needed again after a power cycle. It forgets what was shown.
  void Install();

  std::deque<DialogAnswer> script;
  // What the two members that only draw answer.
  Status draw_status = Status::kSuccess;
  // Runs while each box is up.
  std::function<void(const ShownBox&)> on_show;

  // A box that is drawn again unchanged is listed once, and counted each time.
  std::vector<ShownBox> boxes;
  size_t draw_count = 0;

 private:
  struct Members;

  Status Draw(ShownBox box);
  DialogAnswer Ask(ShownBox box);
};

struct ShownPopup {
  std::u16string title;
  Texts lines;
  size_t timeout_seconds = 0;
  bool skip = false;

  std::vector<InputKey> keys;  // Empty for a code dialog.
  bool show_countdown = false;

  std::u16string prompt;
  size_t digits = 0;
  bool show_typed = false;
  CodeBase base = CodeBase::kDecimal;
  bool esc_cancels = false;
};

// The key dialog and the random-code dialog of the current version.
class PopupDialogs : public Component<PopupDialogs> {
 public:
  // Needed again after a power cycle. It forgets what was shown.
  void Install();

  std::deque<DialogAnswer> script;
  std::function<void(const ShownPopup&)> on_show;
  std::vector<ShownPopup> popups;

 private:
  struct Members;

  DialogAnswer Ask(ShownPopup popup);
};

}  // namespace qv::fake
