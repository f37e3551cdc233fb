#include "drivers/os-recovery/revanta/prompts.h"

#include "drivers/os-recovery/revanta/strings.h"
#include "lib/driver-support/code_confirmation.h"
#include "lib/driver-support/message_box.h"
#include "lib/driver-support/prompt.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/format.h"

namespace qv::revanta {
namespace {

constexpr uint8_t kSecondsUntilShutdown = 120;
constexpr uint8_t kSecondsUntilRetry = 30;

StringId FailureTitle(RecoveryType type) {
  switch (type) {
    case RecoveryType::kUser:
      return strings::kUserRecoveryFailed;
    case RecoveryType::kBootFailure:
      return strings::kBootFailureRecoveryFailed;
    case RecoveryType::kApplication:
      return strings::kApplicationRecoveryFailed;
    case RecoveryType::kRuntimeProtection:
      return strings::kRuntimeProtectionRecoveryFailed;
  }
  return strings::kRecoveryFailed;
}

Status AppendFailureReasonText(const DriverStrings& texts, uint32_t error_code) {
  if (!texts.handle()) return Status::kInvalidParameter;
  PoolText reason = TRY(GetDriverStringOrEnglish(texts.handle(), strings::kFailureReason));
  TRY(AppendFormat(reason, u"Error 0x%08X", error_code));
  return SetHiiString(texts.handle(), strings::kFailureReason, reason);
}

}  // namespace

std::optional<RecoverySource> PromptRecoverySource(const DriverStrings& texts,
                                                   bool network_enabled) {
  enum Answer : uint16_t { kFromNetwork, kFromLocalDrive, kCancelled };
  const std::initializer_list<StringId> all_items = {
      strings::kRestoreFromNetwork, strings::kRestoreFromLocalDrive, strings::kCancel};
  const std::initializer_list<StringId> local_items = {strings::kRestoreFromLocalDrive,
                                                       strings::kCancel};
  const MessageBox box{.title = strings::kSourceTitle,
                       .lines = {strings::kRestoreRequested, strings::kMakeSelection},
                       .items = network_enabled ? all_items : local_items,
                       .default_item = kCancelled,
                       .as_buttons = false};

  const UiSession session(texts.guid());
  uint64_t answer = kCancelled;
  if (ShowMessageDialogEx(texts, box, answer) == Status::kAborted) return std::nullopt;
  if (!network_enabled) ++answer;  // The shorter list lacks the first item.
  if (answer == kFromNetwork) return RecoverySource::kNetwork;
  if (answer == kFromLocalDrive) return RecoverySource::kLocalDrive;
  return std::nullopt;
}

bool ConfirmReinstall(const DriverStrings& texts) {
  static constexpr StringId kLines[] = {strings::kNoOsFound, strings::kReinstallWarning};
  return ConfirmWithRandomCode(
      texts,
      {.title = strings::kReinstallTitle, .lines = kLines, .prompt = strings::kReinstallPrompt});
}

void ShowRecoveryFailure(const DriverStrings& texts, RecoveryType type) {
  constexpr uint16_t kShutDownItem = 1;
  const MessageBox box{.title = FailureTitle(type),
                       .lines = {strings::kCouldNotFinish, strings::kFailureEmptyLine},
                       .items = {strings::kContinue, strings::kShutDown},
                       .default_item = kShutDownItem,
                       .timeout_seconds = kSecondsUntilShutdown};
  uint64_t choice = UINT64_MAX;
  const Status status = ShowMessageDialogEx(texts, box, choice);
  const bool answered = status == Status::kSuccess || status == Status::kTimeout;
  if (answered && choice == kShutDownItem) ResetSystem(ResetType::kShutdown);
}

Result<RetryChoice> ShowAdminRecoveryFailure(const DriverStrings& texts, uint32_t error_code) {
  TRY(AppendFailureReasonText(texts, error_code));
  MessageBox box{.title = strings::kRetryTitle,
                 .lines = {strings::kAdministratorStarted, strings::kRetryEmptyLine,
                           strings::kUnknownError, strings::kFailureReason,
                           strings::kRetryEmptyLine, strings::kWillRetry, strings::kRetryEmptyLine},
                 .items = {strings::kAttemptAgain, strings::kPostpone, strings::kCancelRecovery},
                 .timeout_seconds = kSecondsUntilRetry,
                 .as_buttons = false};

  const UiSession session(texts.guid());
  uint64_t choice = 0;
  Status status = ShowMessageDialogEx(texts, box, choice);
  box.timeout_seconds.reset();
  while (status == Status::kAborted) status = ShowMessageDialogEx(texts, box, choice);
  if (status == Status::kTimeout) return RetryChoice::kAttemptAgain;
  TRY(status);
  return RetryChoice{choice};
}

}  // namespace qv::revanta
