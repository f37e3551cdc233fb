#include "drivers/authentication/prompt_loop.h"

#include "drivers/authentication/challenge_picture.h"
#include "drivers/authentication/lock_out.h"
#include "drivers/authentication/texts.h"
#include "lib/driver-support/password_store.h"
#include "lib/driver-support/prompt.h"

namespace qv::authentication {
namespace {

constexpr uint16_t kResponseTimeoutSeconds = 1800;

}  // namespace

Result<PromptServices> PromptServices::Find(const DriverStrings& texts, Attempts& attempts) {
  const auto* store = TRY(LocatePasswordStore());
  const auto* keyboard = Locate<KeyboardLayoutSwitchProtocol>();
  if (!keyboard || !Locate<KeyboardLayoutListProtocol>()) return Status::kSecurityViolation;
  const auto* dialog = Locate<MessageDialogProtocol>();
  if (dialog) return PromptServices{texts, attempts, *keyboard, *store, *dialog};
  Ignore(keyboard->RestoreDefaultLayout());
  return Status::kSecurityViolation;
}

Status PromptLoop::Run() {
  if (IsOutOfAttempts()) return Status::kSecurityViolation;
  Prepare();
  for (;;) {
    Result<Entry> entry = ReadEntry();
    if (entry.status() == Status::kAborted && box_.cancelable) return Status::kAborted;
    const Status status = entry ? Judge(*std::move(entry)) : entry.status();
    if (status == Status::kSuccess) services_.attempts.StartAgain();
    if (status == Status::kSuccess || IsOutOfAttempts()) return status;
    if (IsEbam()) HandleEbamStatus(status);
  }
}

// The prompt works without its picture and without its menu.
void PromptLoop::Prepare() {
  if (IsEbam()) {
    NewChallenge();
  } else if (!IsFactoryDialogMode()) {
    const bool for_domain = box_.kind == PromptKind::kDomainUser;
    Ignore(layout_menu_.BuildKeyboardLayoutMenu(
        services_.texts, for_domain ? LayoutAudience::kDomainUsers : LayoutAudience::kBiosUsers));
  }
}

void PromptLoop::NewChallenge() {
  challenge_bmp_ = BuildChallengePicture(services_.store, user_).ValueOr({});
}

DialogLines PromptLoop::Lines() const {
  const DriverStrings& texts = services_.texts;
  DialogLines lines;
  AddLine(lines, has_failed_ ? texts.GetPackageString(box_.instruction_after_failure)
                             : texts.GetDriverString(box_.instruction));
  for (const StringId id : box_.further_lines) AddLine(lines, texts.GetDriverString(id));
  return lines;
}

Result<PromptLoop::Entry> PromptLoop::ReadEntry() const {
  const DialogLines lines = Lines();
  const DialogPictureRecord challenge{.placement = PicturePlacement::kChallenge,
                                      .bmp = challenge_bmp_.data(),
                                      .size = challenge_bmp_.size()};
  const DialogPictureRecord* picture = challenge_bmp_.empty() ? nullptr : &challenge;
  const uint16_t max_length =
      box_.kind == PromptKind::kDomainUser ? kMaxLongPasswordLength : kMaxPasswordLength;
  const uint16_t timeout = IsEbam() ? kResponseTimeoutSeconds : 0;

  Entry entry;
  InputKey* key = box_.hot_keys ? &entry.ending_key : nullptr;
  uint16_t length = 0;
  char16_t* typed = nullptr;
  const MessageDialogProtocol& dialog = services_.dialog;
  const Status status =
      IsFactoryDialogMode()
          ? dialog.ReadPasswordTimed(box_.title, picture, lines.list(), box_.hot_keys, key,
                                     /*masked=*/true, max_length, &length, &typed, timeout)
          : dialog.ReadPasswordWithLayouts(box_.title, picture, lines.list(), box_.hot_keys, key,
                                           /*masked=*/true, max_length, &layout_menu_.holder(),
                                           &length, &typed, timeout);
  entry.text = TRY(SecretText::AdoptTyped(typed, length, max_length));
  if (status != Status::kSuccess) return status;
  return entry;
}

// Takes the entry, so that it is wiped before the machine can lock.
Status PromptLoop::Judge(Entry entry) {
  using enum PromptJudge::HotKeyOutcome;
  const InputKey key = entry.ending_key;
  switch (key.character == 0 ? judge_.OnHotKey(key.scan_code) : kNotAHotKey) {
    case kNotAHotKey:
      return Verify(entry.text);
    case kAskAgain:
      return Status::kNotReady;
    case kAttemptUsed:
      services_.attempts.CountFailure();
      return Status::kSecurityViolation;
    case kVerified:
      return Status::kSuccess;
  }
}

Status PromptLoop::Verify(const SecretText& text) {
  // An empty response travels as its terminator.
  const Status verdict =
      judge_.Verify(IsEbam() && text.empty() ? BytesWithTerminator(u"") : text.bytes());
  const bool verified = verdict == Status::kSuccess;
  if (!verified) {
    has_failed_ = true;
    if (!IsEbam()) services_.attempts.CountFailure();
  }
  OutcomeBeep(verified);
  return verdict;
}

void PromptLoop::HandleEbamStatus(Status status) {
  if (status == Status::kAccessDenied) LockSystem(services_.texts);
  if (status != Status::kTimeout) return;
  Ignore(ShowMessageDialog(services_.texts, strings::kPinTimeoutTitle,
                           {strings::kPinNotEntered, strings::kRestartAuthentication},
                           strings::kOk));
  NewChallenge();
}

}  // namespace qv::authentication
