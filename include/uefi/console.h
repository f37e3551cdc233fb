// The text console.
#pragma once

#include "uefi/base.h"

namespace qv {

enum class ScanCode : uint16_t {
  kNone = 0x00,
  kUp,
  kDown,
  kRight,
  kLeft,
  kHome,
  kEnd,
  kInsert,
  kDelete,
  kPageUp,
  kPageDown,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kEscape,
};
static_assert(ScanCode::kF1 == ScanCode{0x0B} && ScanCode::kEscape == ScanCode{0x17});

struct InputKey {
  friend constexpr bool operator==(InputKey, InputKey) = default;

  ScanCode scan_code;
  char16_t character;
};

inline constexpr InputKey kEnterKey{ScanCode::kNone, u'\r'};
inline constexpr InputKey kBackspaceKey{ScanCode::kNone, u'\b'};
inline constexpr InputKey kEscapeKey{ScanCode::kEscape, 0};

struct SimpleTextInputProtocol {
  static constexpr Guid kGuid = "387477C1-69C7-11D2-8E39-00A0C969723B"_guid;
  Status(EFIAPI* Reset)(SimpleTextInputProtocol* self, Boolean extended_verification);
  Status(EFIAPI* ReadKeyStroke)(SimpleTextInputProtocol* self, InputKey* key);
  EventHandle wait_for_key;
};

// Only the first eight colours can be a background.
enum class TextColor : uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGray,
  kDarkGray,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

constexpr size_t TextAttribute(TextColor foreground, TextColor background) {
  return static_cast<size_t>(foreground) | static_cast<size_t>(background) << 4;
}

struct TextOutputMode {
  int32_t max_mode;
  int32_t mode;
  int32_t attribute;
  int32_t cursor_column;
  int32_t cursor_row;
  Boolean cursor_visible;
};

struct SimpleTextOutputProtocol {
  static constexpr Guid kGuid = "387477C2-69C7-11D2-8E39-00A0C969723B"_guid;
  Status(EFIAPI* Reset)(SimpleTextOutputProtocol* self, Boolean extended_verification);
  Status(EFIAPI* OutputString)(SimpleTextOutputProtocol* self, const char16_t* text);
  UnusedSlot test_string;
  Status(EFIAPI* QueryMode)(SimpleTextOutputProtocol* self, size_t mode, size_t* columns,
                            size_t* rows);
  Status(EFIAPI* SetMode)(SimpleTextOutputProtocol* self, size_t mode);
  Status(EFIAPI* SetAttribute)(SimpleTextOutputProtocol* self, size_t attribute);
  Status(EFIAPI* ClearScreen)(SimpleTextOutputProtocol* self);
  Status(EFIAPI* SetCursorPosition)(SimpleTextOutputProtocol* self, size_t column, size_t row);
  Status(EFIAPI* EnableCursor)(SimpleTextOutputProtocol* self, Boolean visible);
  TextOutputMode* mode;
};
static_assert(offsetof(SimpleTextOutputProtocol, mode) == 72);

}  // namespace qv
