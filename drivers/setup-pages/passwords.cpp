#include "drivers/setup-pages/passwords.h"

#include "drivers/setup-pages/administrator.h"
#include "drivers/setup-pages/config_access.h"
#include "drivers/setup-pages/smm_requests.h"
#include "drivers/setup-pages/strings.h"
#include "lib/driver-support/message_box.h"
#include "lib/driver-support/password_store.h"
#include "lib/driver-support/prompt.h"
#include "qv/settings.h"

namespace qv::setup_pages {
namespace {

struct PasswordKind {
  const char16_t* record_name;
  StringId create_title;
  StringId create_prompt;
  StringId change_title;
  bool yields_to_access_key;
};

constexpr PasswordKind kAdministrator{kAdminPasswordName, strings::kAdminPassword,
                                      strings::kEnterAdminPassword, strings::kChangeAdminPassword,
                                      true};
constexpr PasswordKind kPowerOn{kPowerOnPasswordName, strings::kPowerOnPassword,
                                strings::kEnterPowerOnPassword, strings::kChangePowerOnPassword,
                                false};

// A new password, typed twice.
struct NewPassword {
  bool confirmed() const { return first.view() == second.view(); }

  SecretText first;
  SecretText second;
};

// Whose password may be changed. There is no old password when the access key was the proof.
struct Proof {
  UserHandle user;
  std::optional<SecretText> old_password;
};

// The creation or change of one password.
class Operation {
 public:
  static Result<Operation> Begin(Session& session, const PasswordKind& kind, StringId title) {
    const PasswordStoreProtocol& store = *TRY(LocatePasswordStore());
    const PasswordDialogs dialogs = TRY(PasswordDialogs::Open(session.strings, title));
    const Status begun = store.BeginChange();
    if (begun != Status::kSuccess && begun != Status::kAlreadyStarted)
      return Status::kWriteProtected;
    return Operation(session, kind, store, dialogs);
  }

  Status Create() const {
    if (FindLocalUser(store_, kind_.record_name).status() != Status::kNotFound)
      return Status::kAlreadyStarted;
    if (TRY(IsLocalAccessKeyPresent(store_))) TRY(ProveByAccessKey());
    const NewPassword password = TRY(AskTwice(kind_.create_prompt));
    if (password.first.empty() || password.second.empty()) {
      return dialogs_.Refuse(strings::kPasswordEmpty, Status::kInvalidParameter);
    }
    if (!password.confirmed())
      return dialogs_.Refuse(strings::kPasswordsDiffer, Status::kInvalidParameter);
    uint32_t layout = PasswordStoreProtocol::kNoKeyboardLayout;
    return Conclude(store_.CreatePassword(kind_.record_name, password.first.c_str(), &layout));
  }

  Status Change() const {
    const Proof proof = TRY(ProveHolder());
    const NewPassword password = TRY(AskTwice(strings::kEnterNewPassword));
    if (!password.confirmed())
      return dialogs_.Refuse(strings::kPasswordsDiffer, Status::kInvalidParameter);
    if (password.first.empty()) return Remove(proof.user);
    const SecretText& current = proof.old_password ? *proof.old_password : password.first;
    const Status status = store_.ChangePassword(proof.user, CredentialKind::kBiosPassword,
                                                current.c_str(), password.first.c_str());
    return status == Status::kAccessDenied ? RefuseAsInvalid() : Conclude(status);
  }

 private:
  Operation(Session& session, const PasswordKind& kind, const PasswordStoreProtocol& store,
            const PasswordDialogs& dialogs)
      : session_(session), kind_(kind), store_(store), dialogs_(dialogs) {}

  Result<NewPassword> AskTwice(StringId prompt) const {
    SecretText first = TRY(dialogs_.Ask(prompt));
    SecretText second = TRY(dialogs_.Ask(strings::kConfirmPassword));
    return NewPassword{std::move(first), std::move(second)};
  }

  Result<Proof> ProveHolder() const {
    if (kind_.yields_to_access_key && TRY(IsLocalAccessKeyPresent(store_))) {
      const UserHandle user = TRY(FindHolder());
      TRY(ProveByAccessKey());
      return Proof{user};
    }
    SecretText old_password = TRY(dialogs_.Ask(strings::kEnterOldPassword));
    const UserHandle user = TRY(FindHolder());
    if (!IsPasswordOf(store_, user, old_password)) return RefuseAsInvalid();
    return Proof{user, std::move(old_password)};
  }

  Result<UserHandle> FindHolder() const {
    const Result<UserRecord> holder = FindLocalUser(store_, kind_.record_name);
    if (!holder) return RefuseAsInvalid();
    return UserHandle{holder->handle};
  }

  Status RefuseAsInvalid() const {
    return dialogs_.Refuse(strings::kInvalidPassword, Status::kAccessDenied);
  }

  Status Remove(UserHandle user) const {
    if (!store_.RemoveUser(user)) return Status::kAccessDenied;
    NotifyPasswordChanged(false);
    return Status::kSuccess;
  }

  // Acts on the store's answer to a new password.
  Status Conclude(Status answer) const {
    if (answer == Status::kSuccess) NotifyPasswordChanged(true);
    if (answer == Status::kSecurityViolation) Ignore(dialogs_.ShowPasswordPolicyDialog());
    return answer;
  }

  void NotifyPasswordChanged(bool is_set) const {
    session_.password_changed = true;
    if (const auto* listener = Locate<PasswordChangedProtocol>())
      Ignore(listener->OnPasswordChanged(kind_.record_name, is_set));
  }

  Session& session_;
  const PasswordKind& kind_;
  const PasswordStoreProtocol& store_;
  PasswordDialogs dialogs_;
};

// A password made while the jumper is off, and honoured, would be gone at the next start.
Status CheckPasswordJumper(const DriverStrings& texts) {
  const Result<SecurityOptionsRecord> options = ifr::GetBrowserData(kSecurityOptionsVariable);
  const bool removed = SmmPlatformQuery(PlatformQuery::kIsClearPasswordJumperRemoved) != 0;
  if (!options) return Status::kInvalidParameter;
  if (!removed || options->honor_clear_password_jumper != kSettingOn) return Status::kSuccess;
  Ignore(ShowMessageDialog(
      texts, strings::kJumperError,
      {strings::kJumperRemoved, strings::kReplaceJumper, strings::kJumperBlankLine},
      strings::kConfirm));
  return Status::kInvalidParameter;
}

Status CreatePassword(Session& session, const PasswordKind& kind) {
  TRY(CheckPasswordJumper(session.strings));
  return TRY(Operation::Begin(session, kind, kind.create_title)).Create();
}

Status ChangePassword(Session& session, const PasswordKind& kind) {
  return TRY(Operation::Begin(session, kind, kind.change_title)).Change();
}

}  // namespace

Status OnCreateAdminPassword(Session& session, QuestionId) {
  return CreatePassword(session, kAdministrator);
}

Status OnCreatePowerOnPassword(Session& session, QuestionId) {
  return CreatePassword(session, kPowerOn);
}

Status OnChangeAdminPassword(Session& session, QuestionId) {
  return ChangePassword(session, kAdministrator);
}

Status OnChangePowerOnPassword(Session& session, QuestionId) {
  return ChangePassword(session, kPowerOn);
}

void FinishPasswordChanges(bool commit) {
  const auto* store = Locate<PasswordStoreProtocol>();
  if (!store) return;
  const bool was_bypassed = IsPromptBypassed();
  Ignore(store->EndChange(commit));
  // The platform may have changed the security options as it ended the bypass.
  if (was_bypassed && !IsPromptBypassed()) ReloadInBrowser(kSecurityOptionsVariable);
}

}  // namespace qv::setup_pages
