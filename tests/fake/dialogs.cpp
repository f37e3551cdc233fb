#include "tests/fake/dialogs.h"

#include "tests/fake/memory.h"
#include "tests/fake/protocols.h"

namespace qv::fake {
namespace {

using Member = ShownBox::Member;

std::optional<std::u16string> Optional(const char16_t* text) {
  return text ? std::optional<std::u16string>(text) : std::nullopt;
}

Texts TextsOf(DialogLineList lines, bool only_highlighted = false) {
  Texts texts;
  for (; lines && *lines; ++lines) {
    if (!only_highlighted || (*lines)->highlighted) texts.push_back(std::u16string((*lines)->text));
  }
  return texts;
}

ShownBox Describe(Member member, const char16_t* title, const DialogPictureRecord* picture,
                  DialogLineList lines) {
  ShownBox box{.member = member,
               .title = Optional(title),
               .lines = TextsOf(lines),
               .highlighted_lines = TextsOf(lines, true)};
  if (picture) {
    box.picture = BlobAt(picture->bmp, picture->size);
    box.placement = picture->placement;
  }
  return box;
}

std::vector<ScanCode> KeysOf(const ListEntry* head) {
  std::vector<ScanCode> keys;
  if (!head) return keys;
  for (const ListEntry* link = head->next; link != head; link = link->next) {
    keys.push_back(static_cast<ScanCode>(reinterpret_cast<const HotKeyNode*>(link)->scan_code));
  }
  return keys;
}

void DescribeMenu(const KeyboardLayoutMenu& menu, ShownBox& box) {
  box.layout_title = Optional(menu.title);
  box.preselected_layout = menu.preselected;
  for (auto* item = menu.items; item && *item; ++item) box.layouts.emplace_back((*item)->name);
}

DialogAnswer TakeAnswer(std::deque<DialogAnswer>& script, std::u16string_view title) {
  if (script.empty()) throw WaitsForever("the script has no answer for \"" + ToString(title) + '"');
  DialogAnswer answer = std::move(script.front());
  script.pop_front();
  return answer;
}

}  // namespace

struct MessageDialogs::Members {
  static Status EFIAPI DrawBox(const char16_t* title, const DialogPictureRecord* picture,
                               DialogLineList lines, const void*) {
    return Get().Draw(Describe(Member::kDrawBox, title, picture, lines));
  }

  static Status EFIAPI DrawScrollingBox(const char16_t* title, const char16_t* hint,
                                        const DialogPictureRecord* picture, DialogLineList lines,
                                        DialogLineList lower_lines, uint64_t, uint64_t first_row,
                                        uint64_t row_count) {
    ShownBox box = Describe(Member::kDrawScrollingBox, title, picture, lines);
    box.hint = Optional(hint);
    box.lower_lines = TextsOf(lower_lines);
    box.first_row = first_row;
    box.row_count = row_count;
    return Get().Draw(std::move(box));
  }

  static Status EFIAPI Choose(const char16_t* title, const DialogPictureRecord* picture,
                              DialogLineList lines, DialogItemList items, uint64_t, Boolean,
                              Boolean, uint16_t default_item, uint64_t* value, Boolean has_timeout,
                              uint8_t timeout_seconds, Boolean as_buttons) {
    ShownBox box = Describe(Member::kChoose, title, picture, lines);
    for (; *items; ++items) {
      box.items.emplace_back((*items)->text);
      box.item_values.push_back((*items)->value);
    }
    box.default_item = default_item;
    box.as_buttons = as_buttons;
    if (has_timeout) box.timeout_seconds = timeout_seconds;

    const DialogAnswer answer = Get().Ask(box);
    // An index past the items is handed on, as from a faulty renderer.
    const size_t index = answer.status == Status::kTimeout ? default_item : answer.index;
    if (answer.status == Status::kSuccess || answer.status == Status::kTimeout) {
      *value = index < box.items.size() ? box.item_values[index] : index;
    }
    return answer.status;
  }

  template <Member kMember>
  static Status EFIAPI ReadLine(const char16_t* title, const DialogPictureRecord* picture,
                                DialogLineList lines, const ListEntry* hot_keys,
                                InputKey* ending_key, Boolean masked, uint16_t max_length,
                                const KeyboardLayoutMenuHolder* layouts, uint16_t* length,
                                char16_t** text, uint16_t timeout_seconds) {
    if (masked == (kMember == Member::kReadText)) ReportViolation("a password is not masked");
    const KeyboardLayoutMenu* menu = layouts ? layouts->menus[0] : nullptr;
    ShownBox box = Describe(kMember, title, picture, lines);
    box.max_length = max_length;
    box.hot_keys = KeysOf(hot_keys);
    if (timeout_seconds != 0) box.timeout_seconds = timeout_seconds;
    if (menu) DescribeMenu(*menu, box);

    const DialogAnswer answer = Get().Ask(std::move(box));
    if (menu && answer.layout)
      static_cast<void>(menu->OnPicked(menu->items[*answer.layout]->layout));
    if (answer.status != Status::kSuccess) return answer.status;
    // A typed text is known by its length: nothing promises a NUL after it.
    const std::u16string typed =
        answer.reported_length ? answer.text : answer.text.substr(0, max_length);
    const Blob bytes = answer.reported_length ? Utf16Z(typed) : Utf16(typed);
    *text = typed.empty() ? nullptr : static_cast<char16_t*>(Memory::Get().PoolCopy(bytes));
    if (!typed.empty() && !*text) return Status::kOutOfResources;
    *length = answer.reported_length.value_or(typed.size());
    if (ending_key) *ending_key = answer.ending_key;
    return Status::kSuccess;
  }

  static Status EFIAPI ReadText(const char16_t* title, const DialogPictureRecord* picture,
                                DialogLineList lines, const ListEntry* hot_keys,
                                uint16_t max_length, uint16_t* length, char16_t** text) {
    return ReadLine<Member::kReadText>(title, picture, lines, hot_keys, nullptr, false, max_length,
                                       nullptr, length, text, 0);
  }

  static Status EFIAPI ReadPassword(const char16_t* title, const DialogPictureRecord* picture,
                                    DialogLineList lines, const ListEntry* hot_keys,
                                    InputKey* ending_key, Boolean masked, uint16_t max_length,
                                    uint16_t* length, char16_t** text) {
    return ReadLine<Member::kReadPassword>(title, picture, lines, hot_keys, ending_key, masked,
                                           max_length, nullptr, length, text, 0);
  }

  static Status EFIAPI ReadPasswordTimed(const char16_t* title, const DialogPictureRecord* picture,
                                         DialogLineList lines, const ListEntry* hot_keys,
                                         InputKey* ending_key, Boolean masked, uint16_t max_length,
                                         uint16_t* length, char16_t** text, uint16_t timeout) {
    return ReadLine<Member::kReadPasswordTimed>(title, picture, lines, hot_keys, ending_key, masked,
                                                max_length, nullptr, length, text, timeout);
  }
};

void MessageDialogs::Install() {
  static constexpr MessageDialogProtocol kTable{
      .DrawBox = Members::DrawBox,
      .ReadText = Members::ReadText,
      .Choose = Members::Choose,
      .ReadPassword = Members::ReadPassword,
      .ReadPasswordTimed = Members::ReadPasswordTimed,
      .ReadPasswordWithLayouts = Members::ReadLine<Member::kReadPasswordWithLayouts>,
      .DrawScrollingBox = Members::DrawScrollingBox,
  };
  boxes.clear();
  draw_count = 0;
  Protocols::Get().Install(&kTable);
}

Status MessageDialogs::Draw(ShownBox box) {
  ++draw_count;
  if (on_show) on_show(box);
  if (boxes.empty() || boxes.back() != box) boxes.push_back(std::move(box));
  return draw_status;
}

DialogAnswer MessageDialogs::Ask(ShownBox box) {
  if (on_show) on_show(box);
  boxes.push_back(std::move(box));
  return TakeAnswer(script, boxes.back().title.value_or(u""));
}

struct PopupDialogs::Members {
  static Status EFIAPI KeyDialogEx(const char16_t* title, const char16_t* const* lines,
                                   size_t line_count, const InputKey* keys, size_t key_count,
                                   Boolean show_countdown, size_t timeout_seconds,
                                   size_t* key_index, Boolean skip) {
    if (!title || line_count == 0) return Status::kInvalidParameter;
    const DialogAnswer answer = Get().Ask({.title = title,
                                           .lines = {lines, lines + line_count},
                                           .timeout_seconds = timeout_seconds,
                                           .skip = skip,
                                           .keys = {keys, keys + key_count},
                                           .show_countdown = show_countdown});
    *key_index = answer.status == Status::kSuccess ? answer.index : key_count;
    return answer.status;
  }

  static Status EFIAPI RandomCodeDialogEx(const char16_t* title, const char16_t* const* lines,
                                          size_t line_count, const char16_t* prompt, size_t digits,
                                          Boolean show_typed, CodeBase base, size_t timeout_seconds,
                                          Boolean esc_cancels, Boolean skip) {
    if (!title || !prompt || line_count == 0) return Status::kInvalidParameter;
    if (lines[line_count]) ReportViolation("the lines of a code dialog do not end in null");
    const DialogAnswer answer = Get().Ask({.title = title,
                                           .lines = {lines, lines + line_count},
                                           .timeout_seconds = timeout_seconds,
                                           .skip = skip,
                                           .prompt = prompt,
                                           .digits = digits,
                                           .show_typed = show_typed,
                                           .base = base,
                                           .esc_cancels = esc_cancels});
    return answer.status;
  }
};

void PopupDialogs::Install() {
  static constexpr PopupDialogProtocol kTable{Members::KeyDialogEx, Members::RandomCodeDialogEx};
  popups.clear();
  Protocols::Get().Install(&kTable);
}

DialogAnswer PopupDialogs::Ask(ShownPopup popup) {
  if (on_show) on_show(popup);
  popups.push_back(std::move(popup));
  return TakeAnswer(script, popups.back().title);
}

}  // namespace qv::fake
