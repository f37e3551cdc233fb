#include "drivers/authentication/boot_authentication.h"

#include "drivers/authentication/fingerprint.h"
#include "drivers/authentication/lock_out.h"
#include "drivers/authentication/password_prompt.h"
#include "drivers/authentication/texts.h"
#include "drivers/authentication/user_list.h"
#include "lib/driver-support/prompt.h"
#include "lib/uefi/variables.h"
#include "qv/authentication.h"
#include "qv/settings.h"

namespace qv::authentication {
namespace {

// A lack of memory is no answer: outside the domain mode, domain users would not guard the boot.
Result<bool> IsDomainMode() {
  const auto* source = Locate<AuthUserPolicyProtocol>();
  if (!source) return false;
  AuthUserPolicy policy{};
  const Status status = source->GetPolicy(&policy);
  if (status == Status::kOutOfResources) return status;
  return status == Status::kSuccess && policy.domain_mode;
}

bool IsAdministratorHidden() {
  return !GetVariableAlloc(kAdminAtPowerOnAuthPolicyVariable).ValueOr(true);
}

class BootLogin {
 public:
  BootLogin(const DriverStrings& texts, Attempts& attempts, const MessageDialogProtocol& dialog,
            const SelectScreenStrings& screen, FingerprintScreen& fingerprint_screen)
      : texts_(texts),
        attempts_(attempts),
        dialog_(dialog),
        screen_(screen),
        fingerprint_(texts, fingerprint_screen, screen.title) {}

  Status SelectUserAndAuthenticate(const UserList& users);

 private:
  Result<SwipeOrChoice> SelectUser(const UserList& users);
  Result<SwipeOrChoice> SelectFromList(const DialogItems& names) const;
  Status Authenticate(const UserRecord& user);
  Status AskForPassword(const UserRecord& user) const;

  const DriverStrings& texts_;
  Attempts& attempts_;
  const MessageDialogProtocol& dialog_;
  const SelectScreenStrings& screen_;
  FingerprintLogin fingerprint_;
  bool any_fingerprint_ = false;
  LoginMethod method_ = LoginMethod::kPassword;
};

Status BootLogin::SelectUserAndAuthenticate(const UserList& users) {
  any_fingerprint_ = std::ranges::any_of(users, UserHasFingerprint);
  const UiSession session(texts_.guid());
  const PromptFlagScope prompt_flag;

  Status last_status = Status::kNotStarted;
  while (last_status != Status::kSuccess) {
    UserList offered = TRY(UserList::CopyOf(users));
    // Esc at a user's prompt is the way to a hidden administrator.
    if (last_status != Status::kAborted && IsAdministratorHidden()) {
      RemoveUserRecord(offered, kAdminPasswordName);
    }
    const SwipeOrChoice selection = TRY(SelectUser(offered));
    last_status = selection.verified ? Status::kSuccess : Authenticate(offered[selection.index]);
    if (last_status == Status::kSecurityViolation) LockSystem(texts_);
  }
  // A swipe is a log-in too.
  attempts_.StartAgain();
  return Status::kSuccess;
}

Result<SwipeOrChoice> BootLogin::SelectUser(const UserList& users) {
  if (users.size() == 1) return SwipeOrChoice{.index = 0};
  const DialogItems names = TRY(BuildUserDisplayNames(screen_, users));
  Result<SwipeOrChoice> selection = Status::kNotStarted;
  while (!selection && selection.status() != Status::kOutOfResources) {
    const bool with_reader = any_fingerprint_ && selection.status() != Status::kDeviceError;
    selection = with_reader ? fingerprint_.SelectUserByFingerprint(names) : SelectFromList(names);
  }
  return selection;
}

// Whatever keeps the dialog from a choice is kAborted, so that it is shown again.
Result<SwipeOrChoice> BootLogin::SelectFromList(const DialogItems& names) const {
  DialogLines lines;
  AddLines(lines, texts_, {strings::kSelectUser});
  const Result<size_t> index = ShowUserList(dialog_, screen_, lines, names);
  if (!index) return Status::kAborted;
  return SwipeOrChoice{.index = *index};
}

Status BootLogin::Authenticate(const UserRecord& user) {
  if (!UserHasFingerprint(user)) return AskForPassword(user);

  const Result<SwipeOrMethod> choice = fingerprint_.FingerprintOrPasswordChoice(user);
  if (choice) {
    if (choice->verified) return Status::kSuccess;
    method_ = choice->method;
  } else if (choice.status() != Status::kDeviceError) {
    return choice.status();
  }

  if (method_ == LoginMethod::kPassword) return AskForPassword(user);
  if (method_ != LoginMethod::kFingerprint) return Status::kNotFound;
  const Status status = fingerprint_.VerifyUserFingerprint(user);
  // Holding on to a reader that has died would leave no way in.
  if (status == Status::kDeviceError) method_ = LoginMethod::kPassword;
  return status;
}

Status BootLogin::AskForPassword(const UserRecord& user) const {
  return PasswordPromptLoop(texts_, attempts_, user, {.cancelable = true, .lock_on_failure = true});
}

}  // namespace

Status BootTimeAuthentication(const DriverStrings& texts, Attempts& attempts,
                              FingerprintScreen& fingerprint_screen) {
  const PasswordStoreProtocol& store = *TRY(LocatePasswordStore());
  if (LoggedInUser(store)) return Status::kSuccess;

  const UserList users = TRY(GetBootUserList(store, TRY(IsDomainMode())));
  const SelectScreenStrings screen = TRY(GetSelectScreenStrings(texts));
  if (users.empty()) return Status::kInvalidParameter;
  // An administrator credential alone does not guard the boot.
  if (std::ranges::all_of(users, IsAdministratorRecord)) return Status::kSuccess;

  // Whom nobody can ask has not logged in.
  const auto* dialog = Locate<MessageDialogProtocol>();
  if (!dialog) LockSystem(texts);
  return BootLogin(texts, attempts, *dialog, screen, fingerprint_screen)
      .SelectUserAndAuthenticate(users);
}

}  // namespace qv::authentication
