#include "drivers/authentication/password_change.h"

#include "drivers/authentication/power_on_policy.h"
#include "drivers/authentication/texts.h"
#include "lib/driver-support/prompt.h"

namespace qv::authentication {
namespace {

void Complain(const DriverStrings& texts, StringId complaint) {
  Ignore(ShowMessageDialog(texts, strings::kChangeTitle, {complaint}, strings::kOk));
}

Result<SecretText> ReadPassword(const PromptServices& services, const DialogLines& lines,
                                uint16_t max_length) {
  const Result<PoolText> title = services.texts.GetPackageString(strings::kChangeTitle);
  uint16_t length = 0;
  char16_t* typed = nullptr;
  const Status status =
      services.dialog.ReadPassword(TextOrNull(title), nullptr, lines.list(), nullptr, nullptr,
                                   /*masked=*/true, max_length, &length, &typed);
  SecretText password = TRY(SecretText::AdoptTyped(typed, length, max_length));
  TRY(status);
  return password;
}

Result<SecretText> ReadCurrentPassword(const PromptServices& services) {
  DialogLines lines;
  AddLines(lines, services.texts, {strings::kEnterCurrentPassword, strings::kContinueOrCancel});
  return ReadPassword(services, lines, kMaxPasswordLength);
}

Result<SecretText> ReadNewPassword(const PromptServices& services, StringId instruction) {
  const DriverStrings& texts = services.texts;
  DialogLines lines;
  AddLines(lines, texts, {instruction, strings::kEmptyLine});
  if (ReadPowerOnPasswordPolicy() == PowerOnPasswordPolicy::kChangeOrDelete) {
    AddLines(lines, texts, {strings::kBlankDisables, strings::kOtherwiseEnterNew});
  } else {
    AddLines(lines, texts, {strings::kEnterNewAndContinue});
  }
  AddLines(lines, texts, {strings::kEscapeCancels});
  return ReadPassword(services, lines, kMaxLongPasswordLength);
}

// Whether a blank one may remove the password is for the store to decide.
Result<SecretText> PromptNewPassword(const PromptServices& services) {
  SecretText password = TRY(ReadNewPassword(services, strings::kEnterNewPassword));
  const SecretText confirmation = TRY(ReadNewPassword(services, strings::kConfirmNewPassword));
  if (password.view() == confirmation.view()) return password;
  Complain(services.texts, strings::kPasswordsDiffer);
  return Status::kSecurityViolation;
}

Status Replace(const PasswordStoreProtocol& store, UserHandle user, const SecretText& current,
               const SecretText& replacement) {
  TRY(store.BeginChange());
  const Status changed = store.ChangePassword(user, CredentialKind::kBiosPassword, current.c_str(),
                                              replacement.c_str());
  // Nobody must leave believing in a password that the store could not keep.
  const Status kept = store.EndChange(/*keep=*/true);
  return changed == Status::kSuccess && kept.IsError() ? kept : changed;
}

Status TryToReplace(const PromptServices& services, UserHandle user, const SecretText& current) {
  const SecretText replacement = TRY(PromptNewPassword(services));
  const Status status = Replace(services.store, user, current, replacement);
  if (status == Status::kSecurityViolation) Complain(services.texts, strings::kPolicyNotMet);
  return status;
}

}  // namespace

PromptJudge::HotKeyOutcome ChangePowerOnPassword(const PromptServices& services,
                                                 const UserRecord& user) {
  using enum PromptJudge::HotKeyOutcome;
  const Result<SecretText> current = ReadCurrentPassword(services);
  if (!current) return kAskAgain;
  const Bytes credential = current->bytes();
  if (!services.store.VerifyCredential(user.handle, CredentialKind::kBiosPassword,
                                       CredentialForm::kText, credential.data(),
                                       credential.size())) {
    OutcomeBeep(false);
    Complain(services.texts, strings::kIncorrectPassword);
    return kAttemptUsed;
  }

  for (;;) {
    const Status status = TryToReplace(services, user.handle, *current);
    if (status == Status::kSuccess || status == Status::kAborted) return kVerified;
  }
}

}  // namespace qv::authentication
