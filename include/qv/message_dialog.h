// The platform's dialog renderer, which draws every box. It takes over nothing that it is given.
#pragma once

#include "uefi/base.h"
#include "uefi/console.h"

namespace qv {

struct [[gnu::packed]] DialogLineRecord {
  Boolean highlighted;
  uint8_t reserved[4];
  const char16_t* text;
};
static_assert(sizeof(DialogLineRecord) == 13 && offsetof(DialogLineRecord, text) == 5);

struct DialogItemRecord {
  const char16_t* text;
  uint64_t value;  // What the dialog reports when the item is chosen.
};
static_assert(sizeof(DialogItemRecord) == 16);

// Arrays of pointers that end in a null pointer.
using DialogLineList = const DialogLineRecord* const*;
using DialogItemList = const DialogItemRecord* const*;

enum class PicturePlacement : uint32_t { kChallenge = 1, kIllustration = 4 };

struct DialogPictureRecord {
  uint32_t reserved;
  PicturePlacement placement;
  const uint8_t* bmp;  // A whole BMP file.
  uint64_t size;
};
static_assert(sizeof(DialogPictureRecord) == 24);

// A key that ends a text entry. The nodes hang in a circular list behind a bare ListEntry.
struct HotKeyNode {
  ListEntry link;
  uint32_t scan_code;
};
static_assert(offsetof(HotKeyNode, scan_code) == 16);

struct KeyboardLayoutItem {
  const char16_t* name;
  const Guid* layout;
};
static_assert(sizeof(KeyboardLayoutItem) == 16);

struct [[gnu::packed]] KeyboardLayoutMenu {
  const char16_t* title;
  const KeyboardLayoutItem* const* items;  // Ends in a null pointer; may itself be null.
  uint16_t preselected;
  Status(EFIAPI* OnPicked)(const Guid* layout);
};
static_assert(sizeof(KeyboardLayoutMenu) == 26 && offsetof(KeyboardLayoutMenu, OnPicked) == 18);

// Only the first menu is used, and it may be null.
struct KeyboardLayoutMenuHolder {
  const KeyboardLayoutMenu* menus[2];
};

// Titles, pictures, hot keys and the ending key may be null. Esc gives kAborted. An entry hands
// back its length in characters and a pool text that the caller frees, null when nothing was typed.
struct MessageDialogProtocol {
  static constexpr Guid kGuid = "B8C7206A-9ADC-4D4B-9B53-CCAF641A565D"_guid;

  // Draws and returns. The box stays until the next draw or until the screen is cleared.
  Status(EFIAPI* DrawBox)(const char16_t* title, const DialogPictureRecord* picture,
                          DialogLineList lines, const void* reserved);
  UnusedSlot unused_1[3];

  // Waits for a line of visible text.
  Status(EFIAPI* ReadText)(const char16_t* title, const DialogPictureRecord* picture,
                           DialogLineList lines, const ListEntry* hot_keys, uint16_t max_length,
                           uint16_t* length, char16_t** text);
  UnusedSlot unused_5[5];

  // Waits for a choice and stores the item's value; with kTimeout, that of the default item.
  // Callers pass 0, true and false for the three reserved arguments. `as_buttons` lays the items
  // out side by side rather than as a list.
  Status(EFIAPI* Choose)(const char16_t* title, const DialogPictureRecord* picture,
                         DialogLineList lines, DialogItemList items, uint64_t reserved,
                         Boolean reserved_true, Boolean reserved_false, uint16_t default_item,
                         uint64_t* value, Boolean has_timeout, uint8_t timeout_seconds,
                         Boolean as_buttons);

  // Waits for a password, without a time-out.
  Status(EFIAPI* ReadPassword)(const char16_t* title, const DialogPictureRecord* picture,
                               DialogLineList lines, const ListEntry* hot_keys,
                               InputKey* ending_key, Boolean masked, uint16_t max_length,
                               uint16_t* length, char16_t** text);
  UnusedSlot unused_12;

  // Like ReadPassword, with a time-out unless it is 0. The ending key is Enter, or a hot key's scan
  // code without a character. May also answer kAccessDenied.
  Status(EFIAPI* ReadPasswordTimed)(const char16_t* title, const DialogPictureRecord* picture,
                                    DialogLineList lines, const ListEntry* hot_keys,
                                    InputKey* ending_key, Boolean masked, uint16_t max_length,
                                    uint16_t* length, char16_t** text, uint16_t timeout_seconds);

  // Like ReadPasswordTimed, and the user may switch the keyboard layout.
  Status(EFIAPI* ReadPasswordWithLayouts)(const char16_t* title, const DialogPictureRecord* picture,
                                          DialogLineList lines, const ListEntry* hot_keys,
                                          InputKey* ending_key, Boolean masked, uint16_t max_length,
                                          const KeyboardLayoutMenuHolder* layouts, uint16_t* length,
                                          char16_t** text, uint16_t timeout_seconds);

  // Like DrawBox, but shows only `row_count` rows of `lines`, with the hint (or none) and all the
  // lower lines below them. A line is one row, and one more for each line feed in it.
  Status(EFIAPI* DrawScrollingBox)(const char16_t* title, const char16_t* hint,
                                   const DialogPictureRecord* picture, DialogLineList lines,
                                   DialogLineList lower_lines, uint64_t reserved,
                                   uint64_t first_row, uint64_t row_count);
};
static_assert(offsetof(MessageDialogProtocol, ReadText) == 4 * sizeof(UnusedSlot) &&
              offsetof(MessageDialogProtocol, Choose) == 10 * sizeof(UnusedSlot) &&
              offsetof(MessageDialogProtocol, ReadPasswordTimed) == 13 * sizeof(UnusedSlot) &&
              offsetof(MessageDialogProtocol, DrawScrollingBox) == 15 * sizeof(UnusedSlot));

}  // namespace qv
