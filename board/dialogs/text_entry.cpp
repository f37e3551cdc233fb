/*
 * Lets a person type one line of text into a box. AskForText shows the line, waits for a key, and
 * either returns or passes the key on and starts over. TypedLine holds the characters, and
 * LayoutMenu holds the keyboard layouts and remembers the current one.
 */
#include "board/dialogs/text_entry.h"

#include "board/dialogs/choice.h"
#include "board/dialogs/keyboard.h"
#include "lib/driver-support/dialog_lists.h"
#include "lib/uefi/format.h"

namespace qv::board {
namespace {

constexpr char16_t kCaret = u'_';
constexpr char16_t kMask = u'*';
constexpr size_t kWidestField = 64;

// The list is circular and its head is no node, so the walk ends on coming back to the head. Keys
// without a scan code never match.
bool IsHotKey(const ListEntry* head, ScanCode key) {
  if (!head || key == ScanCode::kNone) return false;
  for (const ListEntry* link = head->next; link != head; link = link->next) {
    const auto* node = reinterpret_cast<const HotKeyNode*>(link);
    if (node->scan_code == static_cast<uint32_t>(key)) return true;
  }
  return false;
}

class LayoutMenu {
 public:
  // Without a menu layouts_ stays empty, which Note and Offer check before they touch menu_. A
  // preselected index out of range leaves the first layout current.
  explicit LayoutMenu(const KeyboardLayoutMenu* menu) : menu_(menu) {
    if (!menu) return;
    layouts_ = Elements(menu->items);
    if (menu->preselected < layouts_.size()) current_ = menu->preselected;
  }

  FixedText<80> Note() const {
    if (layouts_.empty()) return {};
    return Format<80>(u"Tab = %s: %s", CText(menu_->title), layouts_[current_]->name);
  }

  // A layout that could not be switched to does not become the current one.
  Status Offer(Display& display) {
    if (layouts_.empty()) return Status::kNotFound;
    DialogItems items;
    for (const KeyboardLayoutItem* layout : layouts_) TRY(items.Add({.text = layout->name}));
    const Box box{
        .title = menu_->title, .items = Elements(items.list()), .selected_item = current_};
    const size_t picked = TRY(AskForChoice(display, box, std::nullopt));
    TRY(menu_->OnPicked(layouts_[picked]->layout));
    current_ = picked;
    return Status::kSuccess;
  }

 private:
  const KeyboardLayoutMenu* menu_;
  std::span<const KeyboardLayoutItem* const> layouts_;
  size_t current_ = 0;
};

// It has all its room from the start, so it leaves no copy behind, and it is wiped at its end.
class TypedLine {
 public:
  // Wipes the whole buffer and not just length_ characters, because backspace only lowers length_
  // and leaves the character in place.
  ~TypedLine() { SecureZero(MutableElementBytes(characters_)); }

  Status Reserve(size_t max_length) { return characters_.Resize(max_length); }

  void Edit(InputKey key) {
    // Many terminals send Delete for the backspace key.
    if (key == kBackspaceKey || key.scan_code == ScanCode::kDelete) {
      if (length_ > 0) --length_;
    } else if (key.character >= u' ' && length_ < characters_.size()) {
      characters_[length_++] = key.character;
    }
  }

  Text text() const { return {characters_.data(), length_}; }

  // As much of its end as a field shows, and the caret.
  FixedText<kWidestField> Shown(bool masked) const {
    FixedText<kWidestField> shown;
    // One place is kept for the caret. Of 70 characters, those from index 7 on are shown, which
    // makes 63 and the caret; 5 characters are shown in full.
    for (size_t i = length_ - std::min(length_, kWidestField - 1); i < length_; ++i) {
      shown.Append(masked ? kMask : characters_[i]);
    }
    shown.Append(kCaret);
    return shown;
  }

 private:
  PoolVector<char16_t> characters_;
  size_t length_ = 0;
};

Status ShowEntry(Display& display, Box box, const EntryRules& rules, const TypedLine& line,
                 const LayoutMenu& layouts) {
  const auto shown = line.Shown(rules.masked);
  const auto layout_note = layouts.Note();
  // One wider than the longest text, for the caret: a limit of 20 gives 21, and a limit of 100
  // gives 64.
  box.field = {shown, std::min(rules.max_length + 1, kWidestField)};
  box.notes = {layout_note, IsHotKey(rules.hot_keys, ScanCode::kF1) ? u"F1 = Help" : u""};
  return display.Show(box);
}

}  // namespace

Result<Entry> AskForText(Display& display, const Box& box, const EntryRules& rules) {
  TypedLine line;
  TRY(line.Reserve(rules.max_length));
  LayoutMenu layouts(rules.layouts);
  Keyboard keyboard;
  if (rules.timeout_seconds != 0) TRY(keyboard.StartCountdown(rules.timeout_seconds));

  while (true) {
    TRY(ShowEntry(display, box, rules, line, layouts));
    const InputKey key = TRY(keyboard.Wait());
    if (key == kEscapeKey) return Status::kAborted;
    // Esc and Enter are tested before the hot keys, so a hot key list cannot take them over.
    if (key == kEnterKey) return Entry{TRY(SecretText::CopyOf(line.text())), key};
    if (IsHotKey(rules.hot_keys, key.scan_code)) return Entry{.ending_key = {key.scan_code, 0}};
    // A menu that fails or is left without a choice just leads back to the entry. Edit then
    // ignores the Tab, as it does other characters below the blank.
    if (key.character == u'\t') Ignore(layouts.Offer(display));
    line.Edit(key);
  }
}

}  // namespace qv::board
