// What a dialog box says, from top to bottom. It owns none of it.
#pragma once

#include "lib/uefi/text.h"
#include "qv/message_dialog.h"

namespace qv::board {

// The pointers of a list that ends in a null pointer. A null list is empty.
template <class T>
std::span<const T* const> Elements(const T* const* list) {
  size_t count = 0;
  while (list && list[count]) ++count;
  return {list, count};
}

struct EntryField {
  Text text;
  size_t width;
};

struct Box {
  CText title;
  const DialogPictureRecord* picture = nullptr;
  Text instead_of_picture;  // Shown where no picture can be.

  DialogLineList lines = nullptr;
  // The window on `lines`, in rows as line feeds make them.
  size_t first_row = 0;
  size_t row_count = SIZE_MAX;
  CText paging_hint;
  DialogLineList lower_lines = nullptr;

  std::optional<EntryField> field;
  std::span<const DialogItemRecord* const> items;
  size_t selected_item = 0;
  bool as_buttons = false;

  // Small print: the keyboard layout, the keys that work, the time that is left.
  std::array<Text, 2> notes;
};

}  // namespace qv::board
