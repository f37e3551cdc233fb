#include "drivers/authentication/command_authentication.h"

#include "drivers/authentication/prompt_loop.h"
#include "drivers/authentication/texts.h"
#include "drivers/authentication/user_list.h"
#include "lib/driver-support/graphics_modes.h"
#include "lib/driver-support/prompt.h"

namespace qv::authentication {
namespace {

class CallerJudge final : public PromptJudge {
 public:
  CallerJudge(CredentialVerifier verifier, void* context, bool is_administrator)
      : verifier_(verifier), context_(context), is_administrator_(is_administrator) {}

  Status Verify(Bytes credential) override {
    return verifier_(context_, reinterpret_cast<const char16_t*>(credential.data()),
                     credential.size(), is_administrator_);
  }

 private:
  CredentialVerifier verifier_;
  void* context_;
  bool is_administrator_;
};

Result<UserRecord> PickAdminOrPowerOn(const PromptServices& services,
                                      std::span<const UserRecord> users) {
  const SelectScreenStrings screen = TRY(GetSelectScreenStrings(services.texts));
  const DialogItems names = TRY(BuildUserDisplayNames(screen, users));
  const UiSession session(services.texts.guid());
  const PromptFlagScope prompt_flag;
  for (;;) {
    if (const Result<size_t> index = ShowUserList(services.dialog, screen, {}, names)) {
      return users[*index];
    }
  }
}

Result<UserRecord> ChooseAdminOrPowerOnRecord(const PromptServices& services,
                                              bool administrator_only) {
  Result<UserRecord> administrator = FindLocalUser(services.store, kLocalAccessKeyName);
  if (!administrator) administrator = FindLocalUser(services.store, kAdminPasswordName);
  if (administrator_only) return administrator;

  const Result<UserRecord> power_on = FindLocalUser(services.store, kPowerOnPasswordName);
  if (!administrator) return power_on;
  if (!power_on) return administrator;
  return PickAdminOrPowerOn(services, std::array{*administrator, *power_on});
}

PromptBox BoxFor(const UserRecord& user, const char16_t* title) {
  PromptBox box{.kind = PromptKind::kPowerOn,
                .title = title,
                .instruction = strings::kEnterPowerOnPassword,
                .instruction_after_failure = strings::kEnterPasswordAgain,
                .cancelable = true};
  if (SlotText(user.name) == kLocalAccessKeyName) {
    box.kind = PromptKind::kEbam;
    box.instruction = strings::kEnterResponseOrCancel;
    box.instruction_after_failure = strings::kEnterResponseAgainOrCancel;
  } else if (SlotText(user.name) == kAdminPasswordName) {
    box.kind = PromptKind::kAdministrator;
    box.instruction = strings::kEnterAdminPassword;
  }
  return box;
}

Status AskForCommand(const PromptServices& services, bool administrator_only,
                     CredentialVerifier verifier, void* context) {
  if (services.keyboard.RestoreDefaultLayout().IsError()) return Status::kSecurityViolation;
  // Even without a record the verifier has the last word.
  const UserRecord user = ChooseAdminOrPowerOnRecord(services, administrator_only).ValueOr({});
  const Result<PoolText> title = services.texts.GetPackageString(strings::kCommandTitle);
  const PromptBox box = BoxFor(user, TextOrNull(title));

  SetGraphicsMode1024x768();
  CallerJudge judge(verifier, context, /*is_administrator=*/box.kind != PromptKind::kPowerOn);
  return PromptLoop(services, user, box, judge).Run();
}

}  // namespace

Status AuthenticateCommand(const DriverStrings& texts, Attempts& attempts, bool administrator_only,
                           CredentialVerifier verifier, void* context) {
  const PromptServices services = TRY(PromptServices::Find(texts, attempts));
  const Status status = AskForCommand(services, administrator_only, verifier, context);
  Ignore(services.keyboard.RestoreDefaultLayout());
  return status;
}

}  // namespace qv::authentication
