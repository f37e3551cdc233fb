// The password boxes of the setup pages, which are ordinary dialogs here.
#include "board/dialogs/dialogs.h"
#include "lib/driver-support/dialog_lists.h"

namespace qv::board {
namespace {

template <class Record>
Result<DialogList<Record>> ListOf(const char16_t* const* texts, size_t count) {
  DialogList<Record> list;
  for (const char16_t* text : std::span(texts, count)) TRY(list.Add({.text = text}));
  return list;
}

Status EFIAPI AskPassword(const char16_t* title, uint8_t line_count, const char16_t* const* texts,
                          size_t, uint16_t max_length, uint16_t* length, char16_t** password) {
  const DialogLines lines = TRY(ListOf<DialogLineRecord>(texts, line_count));
  return kMessageDialog.ReadPassword(title, nullptr, lines.list(), nullptr, nullptr,
                                     /*masked=*/true, max_length, length, password);
}

Status EFIAPI ShowMessage(const char16_t* title, uint8_t line_count, const char16_t* const* texts,
                          uint8_t button_count, const char16_t* const* labels, size_t, size_t) {
  const DialogLines lines = TRY(ListOf<DialogLineRecord>(texts, line_count));
  const DialogItems buttons = TRY(ListOf<DialogItemRecord>(labels, button_count));
  uint64_t choice = 0;
  return kMessageDialog.Choose(title, nullptr, lines.list(), buttons.list(), 0, true, false,
                               /*default_item=*/0, &choice, /*has_timeout=*/false, 0,
                               /*as_buttons=*/true);
}

}  // namespace

constinit const PasswordPromptProtocol kPasswordPrompt{AskPassword, ShowMessage};

}  // namespace qv::board
