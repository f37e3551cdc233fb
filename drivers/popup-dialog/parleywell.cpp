#include "drivers/popup-dialog/parleywell.h"

#include "drivers/popup-dialog/code_dialog.h"
#include "drivers/popup-dialog/key_dialog.h"
#include "drivers/popup-dialog/strings.h"
#include "lib/uefi/driver.h"
#include "qv/physical_presence.h"
#include "qv/popup_dialog.h"

namespace qv::popup_dialog {
namespace {

constexpr Guid kPopupHintStringsGuid = "C4E83158-DE62-4A33-A381-75A4C0EED568"_guid;

bool IsPpiSkipActive() {
  const auto* ppi = Locate<PpiStateProtocol>();
  Boolean disabled = false;
  return ppi && !ppi->ArePromptsDisabled(&disabled).IsError() && disabled;
}

bool AreTextsValid(const char16_t* title, const char16_t* const* lines, size_t line_count) {
  return title && lines && line_count >= 1 && line_count <= kMaxPopupLines;
}

Status CheckCodeDialogArgs(const char16_t* title, const char16_t* const* lines, size_t line_count,
                           const char16_t* prompt, size_t digits, size_t timeout_seconds) {
  if (!AreTextsValid(title, lines, line_count) || !prompt) return Status::kInvalidParameter;
  if (digits == kUnpaddedCode) return Status::kSuccess;
  const bool in_range =
      digits >= 1 && digits <= kMaxCodeDigits && timeout_seconds <= kMaxPopupSeconds;
  return in_range ? Status::kSuccess : Status::kInvalidParameter;
}

// Version 2 of the interface.

Status EFIAPI KeyDialog(const char16_t* title, const char16_t* const* lines, size_t line_count,
                        const InputKey* keys, size_t key_count, Boolean show_countdown,
                        size_t timeout_seconds, size_t* key_index) {
  if (!AreTextsValid(title, lines, line_count) || !keys || key_count == 0 || !key_index ||
      timeout_seconds > kMaxPopupSeconds || (show_countdown && timeout_seconds == 0)) {
    return Status::kInvalidParameter;
  }
  return AskForKey({.title = title,
                    .lines = {lines, line_count},
                    .keys = {keys, key_count},
                    .show_countdown = show_countdown,
                    .timeout_seconds = timeout_seconds},
                   *key_index);
}

Status EFIAPI RandomCodeDialog(const char16_t* title, const char16_t* const* lines,
                               size_t line_count, const char16_t* prompt, size_t digits,
                               Boolean show_typed, CodeBase base, size_t timeout_seconds,
                               Boolean esc_cancels) {
  TRY(CheckCodeDialogArgs(title, lines, line_count, prompt, digits, timeout_seconds));
  return AskForRandomCode({.title = title,
                           .lines = {lines, line_count},
                           .prompt = prompt,
                           .digits = digits,
                           .base = base,
                           .show_code = true,
                           .show_typed = show_typed,
                           .esc_cancels = esc_cancels,
                           .timeout_seconds = timeout_seconds},
                          Instance<Parleywell>().hints());
}

Status EFIAPI CodeEntryDialog(const char16_t* title, const char16_t* const* lines,
                              size_t line_count, const char16_t* prompt, uint64_t expected_code,
                              size_t digits, Boolean show_code, Boolean show_typed, CodeBase base,
                              size_t timeout_seconds, Boolean esc_cancels) {
  TRY(CheckCodeDialogArgs(title, lines, line_count, prompt, digits, timeout_seconds));
  return AskForCode({.title = title,
                     .lines = {lines, line_count},
                     .prompt = prompt,
                     .digits = digits,
                     .base = base,
                     .show_code = show_code,
                     .show_typed = show_typed,
                     .esc_cancels = esc_cancels,
                     .timeout_seconds = timeout_seconds},
                    static_cast<uint32_t>(expected_code), Instance<Parleywell>().hints());
}

// Version 1, in which Esc never cancels.

Status EFIAPI RandomCodeDialogV1(const char16_t* title, const char16_t* const* lines,
                                 size_t line_count, const char16_t* prompt, size_t digits,
                                 Boolean show_typed, CodeBase base, size_t timeout_seconds) {
  return RandomCodeDialog(title, lines, line_count, prompt, digits, show_typed, base,
                          timeout_seconds, false);
}

Status EFIAPI CodeEntryDialogV1(const char16_t* title, const char16_t* const* lines,
                                size_t line_count, const char16_t* prompt, uint64_t expected_code,
                                size_t digits, Boolean show_code, Boolean show_typed, CodeBase base,
                                size_t timeout_seconds) {
  return CodeEntryDialog(title, lines, line_count, prompt, expected_code, digits, show_code,
                         show_typed, base, timeout_seconds, false);
}

// The current version, in which a dialog can be skipped.

Status EFIAPI KeyDialogEx(const char16_t* title, const char16_t* const* lines, size_t line_count,
                          const InputKey* keys, size_t key_count, Boolean show_countdown,
                          size_t timeout_seconds, size_t* key_index, Boolean skip) {
  if (skip && key_index && IsPpiSkipActive()) {
    *key_index = 0;
    return Status::kSuccess;
  }
  return KeyDialog(title, lines, line_count, keys, key_count, show_countdown, timeout_seconds,
                   key_index);
}

Status EFIAPI RandomCodeDialogEx(const char16_t* title, const char16_t* const* lines,
                                 size_t line_count, const char16_t* prompt, size_t digits,
                                 Boolean show_typed, CodeBase base, size_t timeout_seconds,
                                 Boolean esc_cancels, Boolean skip) {
  if (skip && IsPpiSkipActive()) return Status::kSuccess;
  return RandomCodeDialog(title, lines, line_count, prompt, digits, show_typed, base,
                          timeout_seconds, esc_cancels);
}

Status EFIAPI CodeEntryDialogEx(const char16_t* title, const char16_t* const* lines,
                                size_t line_count, const char16_t* prompt, uint64_t expected_code,
                                size_t digits, Boolean show_code, Boolean show_typed, CodeBase base,
                                size_t timeout_seconds, Boolean esc_cancels, Boolean skip) {
  if (skip && IsPpiSkipActive()) return Status::kSuccess;
  return CodeEntryDialog(title, lines, line_count, prompt, expected_code, digits, show_code,
                         show_typed, base, timeout_seconds, esc_cancels);
}

constexpr PopupDialogV1Protocol kVersion1{KeyDialog, RandomCodeDialogV1, CodeEntryDialogV1};
constexpr PopupDialogV2Protocol kVersion2{KeyDialog, RandomCodeDialog, CodeEntryDialog};
constexpr PopupDialogProtocol kCurrentVersion{KeyDialogEx, RandomCodeDialogEx, CodeEntryDialogEx};

}  // namespace

Parleywell::Parleywell() : hints_(kPopupHintStringsGuid, strings::kPackages) {}

Status Parleywell::Start() {
  TRY(version_1_.Install(&kVersion1));
  TRY(version_2_.Install(&kVersion2, version_1_.handle()));
  return current_version_.Install(&kCurrentVersion, version_1_.handle());
}

}  // namespace qv::popup_dialog
