// The members of MessageDialogProtocol. One that waits takes its box away before it returns.
#include "board/dialogs/choice.h"
#include "board/dialogs/dialogs.h"
#include "board/dialogs/text_entry.h"
#include "lib/uefi/driver.h"

namespace qv::board {
namespace {

Display& TheDisplay() { return Instance<Dialogs>().display; }

Status EFIAPI DrawBox(const char16_t* title, const DialogPictureRecord* picture,
                      DialogLineList lines, const void*) {
  return TheDisplay().Show({.title = title, .picture = picture, .lines = lines});
}

Status EFIAPI DrawScrollingBox(const char16_t* title, const char16_t* hint,
                               const DialogPictureRecord* picture, DialogLineList lines,
                               DialogLineList lower_lines, uint64_t, uint64_t first_row,
                               uint64_t row_count) {
  return TheDisplay().Show({.title = title,
                            .picture = picture,
                            .lines = lines,
                            .first_row = first_row,
                            .row_count = row_count,
                            .paging_hint = hint,
                            .lower_lines = lower_lines});
}

Status EFIAPI Choose(const char16_t* title, const DialogPictureRecord* picture,
                     DialogLineList lines, DialogItemList item_list, uint64_t, Boolean, Boolean,
                     uint16_t default_item, uint64_t* value, Boolean has_timeout,
                     uint8_t timeout_seconds, Boolean as_buttons) {
  const auto items = Elements(item_list);
  if (items.empty() || !value) return Status::kInvalidParameter;
  const Box box{.title = title,
                .picture = picture,
                .lines = lines,
                .items = items,
                .selected_item = std::min<size_t>(default_item, items.size() - 1),
                .as_buttons = as_buttons};

  const Result<size_t> chosen = AskForChoice(
      TheDisplay(), box, has_timeout ? std::optional<size_t>(timeout_seconds) : std::nullopt);
  TheDisplay().Remove();
  if (chosen || chosen.status() == Status::kTimeout) {
    *value = items[chosen.ValueOr(box.selected_item)]->value;
  }
  return chosen.status();
}

Status EFIAPI ReadPasswordWithLayouts(const char16_t* title, const DialogPictureRecord* picture,
                                      DialogLineList lines, const ListEntry* hot_keys,
                                      InputKey* ending_key, Boolean masked, uint16_t max_length,
                                      const KeyboardLayoutMenuHolder* layouts, uint16_t* length,
                                      char16_t** text, uint16_t timeout_seconds) {
  if (!length || !text) return Status::kInvalidParameter;
  Result<Entry> entry =
      AskForText(TheDisplay(), {.title = title, .picture = picture, .lines = lines},
                 {.max_length = max_length,
                  .masked = masked,
                  .hot_keys = hot_keys,
                  .layouts = layouts ? layouts->menus[0] : nullptr,
                  .timeout_seconds = timeout_seconds});
  TheDisplay().Remove();
  if (!entry) return entry.status();

  if (ending_key) *ending_key = entry->ending_key;
  *length = entry->text.size();
  *text = entry->text.empty() ? nullptr : entry->text.Release();
  return Status::kSuccess;
}

Status EFIAPI ReadPasswordTimed(const char16_t* title, const DialogPictureRecord* picture,
                                DialogLineList lines, const ListEntry* hot_keys,
                                InputKey* ending_key, Boolean masked, uint16_t max_length,
                                uint16_t* length, char16_t** text, uint16_t timeout_seconds) {
  return ReadPasswordWithLayouts(title, picture, lines, hot_keys, ending_key, masked, max_length,
                                 nullptr, length, text, timeout_seconds);
}

Status EFIAPI ReadPassword(const char16_t* title, const DialogPictureRecord* picture,
                           DialogLineList lines, const ListEntry* hot_keys, InputKey* ending_key,
                           Boolean masked, uint16_t max_length, uint16_t* length, char16_t** text) {
  return ReadPasswordTimed(title, picture, lines, hot_keys, ending_key, masked, max_length, length,
                           text, 0);
}

Status EFIAPI ReadText(const char16_t* title, const DialogPictureRecord* picture,
                       DialogLineList lines, const ListEntry* hot_keys, uint16_t max_length,
                       uint16_t* length, char16_t** text) {
  return ReadPassword(title, picture, lines, hot_keys, nullptr, false, max_length, length, text);
}

}  // namespace

constinit const MessageDialogProtocol kMessageDialog{
    .DrawBox = DrawBox,
    .ReadText = ReadText,
    .Choose = Choose,
    .ReadPassword = ReadPassword,
    .ReadPasswordTimed = ReadPasswordTimed,
    .ReadPasswordWithLayouts = ReadPasswordWithLayouts,
    .DrawScrollingBox = DrawScrollingBox,
};

}  // namespace qv::board
