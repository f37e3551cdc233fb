// Pop-up dialogs: a choice by key, and a code that the user must type. There are three versions of
// the interface; each appends arguments to the one before.
//
// A key dialog stores the index of the key pressed, or gives kTimeout and stores `key_count`.
// A code dialog succeeds when the right code was entered. It gives kAborted for a wrong one or for
// Esc, and kNotFound when the time runs out. Its `lines` end in a null pointer.
// A time-out of 0 waits for ever. With `skip`, a dialog succeeds unseen (with the first key) while
// physical-presence prompts are disabled.
#pragma once

#include "uefi/base.h"
#include "uefi/console.h"

namespace qv {

inline constexpr size_t kMaxPopupLines = 22;
inline constexpr size_t kMaxPopupSeconds = 0xFFFF;
inline constexpr size_t kMaxCodeDigits = 16;
// In place of a number of digits: as many as the code has.
inline constexpr size_t kUnpaddedCode = 0xFFFFFFFF;

// Any other value is decimal too.
enum class CodeBase : uint32_t { kDecimal = 0, kHexadecimal = 1 };

using KeyDialogFunction = Status(EFIAPI*)(const char16_t* title, const char16_t* const* lines,
                                          size_t line_count, const InputKey* keys, size_t key_count,
                                          Boolean show_countdown, size_t timeout_seconds,
                                          size_t* key_index);

struct PopupDialogV1Protocol {
  static constexpr Guid kGuid = "BDFBC0DF-5A1E-4C5B-85E0-6AF41111753A"_guid;
  KeyDialogFunction KeyDialog;
  Status(EFIAPI* RandomCodeDialogV1)(const char16_t* title, const char16_t* const* lines,
                                     size_t line_count, const char16_t* prompt, size_t digits,
                                     Boolean show_typed, CodeBase base, size_t timeout_seconds);
  Status(EFIAPI* CodeEntryDialogV1)(const char16_t* title, const char16_t* const* lines,
                                    size_t line_count, const char16_t* prompt,
                                    uint64_t expected_code, size_t digits, Boolean show_code,
                                    Boolean show_typed, CodeBase base, size_t timeout_seconds);
};

struct PopupDialogV2Protocol {
  static constexpr Guid kGuid = "8953F214-23A3-4452-93C7-FBBBA47390CC"_guid;
  KeyDialogFunction KeyDialog;
  Status(EFIAPI* RandomCodeDialog)(const char16_t* title, const char16_t* const* lines,
                                   size_t line_count, const char16_t* prompt, size_t digits,
                                   Boolean show_typed, CodeBase base, size_t timeout_seconds,
                                   Boolean esc_cancels);
  Status(EFIAPI* CodeEntryDialog)(const char16_t* title, const char16_t* const* lines,
                                  size_t line_count, const char16_t* prompt, uint64_t expected_code,
                                  size_t digits, Boolean show_code, Boolean show_typed,
                                  CodeBase base, size_t timeout_seconds, Boolean esc_cancels);
};

struct PopupDialogProtocol {
  static constexpr Guid kGuid = "3846CF22-BDB7-4416-8BA2-36892FC8A927"_guid;
  Status(EFIAPI* KeyDialogEx)(const char16_t* title, const char16_t* const* lines,
                              size_t line_count, const InputKey* keys, size_t key_count,
                              Boolean show_countdown, size_t timeout_seconds, size_t* key_index,
                              Boolean skip);
  Status(EFIAPI* RandomCodeDialogEx)(const char16_t* title, const char16_t* const* lines,
                                     size_t line_count, const char16_t* prompt, size_t digits,
                                     Boolean show_typed, CodeBase base, size_t timeout_seconds,
                                     Boolean esc_cancels, Boolean skip);
  Status(EFIAPI* CodeEntryDialogEx)(const char16_t* title, const char16_t* const* lines,
                                    size_t line_count, const char16_t* prompt,
                                    uint64_t expected_code, size_t digits, Boolean show_code,
                                    Boolean show_typed, CodeBase base, size_t timeout_seconds,
                                    Boolean esc_cancels, Boolean skip);
};

}  // namespace qv
