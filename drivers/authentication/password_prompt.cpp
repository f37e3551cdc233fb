#include "drivers/authentication/password_prompt.h"

#include "drivers/authentication/lock_out.h"
#include "drivers/authentication/password_change.h"
#include "drivers/authentication/power_on_policy.h"
#include "drivers/authentication/prompt_loop.h"
#include "drivers/authentication/texts.h"
#include "drivers/authentication/users.h"
#include "lib/uefi/dxe/firmware_volume.h"
#include "lib/uefi/dxe/handles.h"
#include "lib/uefi/format.h"
#include "qv/authentication.h"
#include "uefi/loaded_image.h"

namespace qv::authentication {
namespace {

constexpr ScanCode kHelpKey = ScanCode::kF1;
constexpr ScanCode kChangeKey = ScanCode::kF7;
constexpr size_t kMaxDomainTitleLength = 84;

PromptKind KindOf(const UserRecord& user) {
  if (IsUserRecordNamed(user, kAdminPasswordName)) return PromptKind::kAdministrator;
  if (IsUserRecordNamed(user, kLocalAccessKeyName)) return PromptKind::kEbam;
  if (IsUserRecordNamed(user, kPowerOnPasswordName)) return PromptKind::kPowerOn;
  return PromptKind::kDomainUser;
}

Result<PoolText> TitleFor(const DriverStrings& texts, const UserRecord& user) {
  switch (KindOf(user)) {
    case PromptKind::kAdministrator:
      return texts.GetPackageString(strings::kAdminPassword);
    case PromptKind::kEbam:
      return texts.GetPackageString(strings::kAdminCredential);
    case PromptKind::kPowerOn:
      return texts.GetPackageString(strings::kPowerOnPassword);
    case PromptKind::kDomainUser:
      return PoolText::CopyOf(
          Format<kMaxDomainTitleLength>(u"%s\\%s", SlotText(user.domain), SlotText(user.name)));
  }
}

// The first instruction, and the one after a failure.
std::pair<StringId, StringId> InstructionsFor(PromptKind kind, bool cancelable) {
  if (kind != PromptKind::kEbam) return {strings::kEnterPassword, strings::kEnterPasswordAgain};
  if (cancelable) return {strings::kEnterResponseOrCancel, strings::kEnterResponseAgainOrCancel};
  return {strings::kEnterResponse, strings::kEnterResponseAgain};
}

std::span<const StringId> PowerOnHintLines(bool may_change) {
  static constexpr StringId kBoth[] = {strings::kEmptyLine, strings::kHintChangeOrAdministrator};
  static constexpr StringId kAdministrator[] = {strings::kEmptyLine, strings::kHintAdministrator};
  static constexpr StringId kChange[] = {strings::kEmptyLine, strings::kHintChange};
  static constexpr StringId kNeither[] = {strings::kEmptyLine};
  if (IsUserRecordSet(kLocalAccessKeyName) || IsUserRecordSet(kAdminPasswordName)) {
    return may_change ? kBoth : kAdministrator;
  }
  if (may_change) return kChange;
  return kNeither;
}

class HotKeyList {
 public:
  explicit HotKeyList(bool with_change_key) {
    Append(help_.link);
    if (with_change_key) Append(change_.link);
  }
  HotKeyList(const HotKeyList&) = delete;
  HotKeyList& operator=(const HotKeyList&) = delete;

  const ListEntry* head() const { return &head_; }

 private:
  void Append(ListEntry& link) {
    link = {.next = &head_, .previous = head_.previous};
    head_.previous->next = &link;
    head_.previous = &link;
  }

  ListEntry head_{&head_, &head_};
  HotKeyNode help_{.scan_code = static_cast<uint32_t>(kHelpKey)};
  HotKeyNode change_{.scan_code = static_cast<uint32_t>(kChangeKey)};
};

Status StartF1Application() {
  Handle image = TRY(LoadFirmwareImage(kHelpApplicationFileGuid, /*boot_policy=*/true));
  char option = kPasswordHelpTopic;
  if (auto* loaded = ProtocolOn<LoadedImageProtocol>(image)) {
    loaded->load_options = &option;
    loaded->load_options_size = sizeof option;
  }
  return BootServices().StartImage(image, nullptr, nullptr);
}

class StoreJudge final : public PromptJudge {
 public:
  StoreJudge(const PromptServices& services, const UserRecord& user, const PromptOptions& options,
             bool may_change)
      : services_(services), user_(user), options_(options), may_change_(may_change) {}

  Status Verify(Bytes credential) override {
    const Status verdict = AskStore(credential);
    const auto [buffer, size] = options_.return_password;
    if (verdict == Status::kSuccess && buffer && size) {
      CopyMemBounded({static_cast<uint8_t*>(buffer), *size}, credential);
      *size = credential.size();
    }
    return verdict;
  }

  HotKeyOutcome OnHotKey(ScanCode key) override {
    if (key == kChangeKey && may_change_) return ChangePowerOnPassword(services_, user_);
    if (key != kHelpKey) return HotKeyOutcome::kNotAHotKey;
    Ignore(StartF1Application());
    return HotKeyOutcome::kAskAgain;
  }

 private:
  Status AskStore(Bytes credential) const {
    const PasswordStoreProtocol& store = services_.store;
    const PromptKind kind = KindOf(user_);
    const auto ask = [&](auto check, CredentialKind credential_kind) {
      return check(user_.handle, credential_kind, CredentialForm::kText, credential.data(),
                   credential.size());
    };
    if (kind == PromptKind::kEbam) {
      return ask(options_.alternate_verify ? store.VerifyResponse : store.VerifyAdminResponse,
                 CredentialKind::kChallengeResponse);
    }
    const bool as_administrator = kind == PromptKind::kAdministrator && !options_.alternate_verify;
    const bool matches = ask(as_administrator ? store.VerifyAdminPassword : store.VerifyCredential,
                             kind == PromptKind::kDomainUser ? CredentialKind::kDomainUser
                                                             : CredentialKind::kBiosPassword);
    return matches ? Status::kSuccess : Status::kSecurityViolation;
  }

  const PromptServices& services_;
  const UserRecord& user_;
  const PromptOptions& options_;
  bool may_change_;
};

Status AskUser(const PromptServices& services, const UserRecord& user,
               const PromptOptions& options) {
  const PromptKind kind = KindOf(user);
  const Status layout = kind == PromptKind::kDomainUser
                            ? services.keyboard.SelectLayoutByIndex(user.keyboard_layout)
                            : services.keyboard.RestoreDefaultLayout();
  if (layout.IsError()) return Status::kSecurityViolation;

  const bool may_change = kind == PromptKind::kPowerOn &&
                          ReadPowerOnPasswordPolicy() != PowerOnPasswordPolicy::kNoChange;
  const Result<PoolText> title = TitleFor(services.texts, user);
  const auto [instruction, instruction_after_failure] = InstructionsFor(kind, options.cancelable);
  const HotKeyList hot_keys(may_change);
  PromptBox box{.kind = kind,
                .title = TextOrNull(title),
                .instruction = instruction,
                .instruction_after_failure = instruction_after_failure,
                .hot_keys = hot_keys.head(),
                .cancelable = options.cancelable};
  if (kind == PromptKind::kPowerOn) box.further_lines = PowerOnHintLines(may_change);

  StoreJudge judge(services, user, options, may_change);
  return PromptLoop(services, user, box, judge).Run();
}

}  // namespace

Status PasswordPromptLoop(const DriverStrings& texts, Attempts& attempts, const UserRecord& user,
                          const PromptOptions& options) {
  const Result<PromptServices> services = PromptServices::Find(texts, attempts);
  const Status status = services ? AskUser(*services, user, options) : services.status();
  if (status == Status::kSecurityViolation && options.lock_on_failure) LockSystem(texts);
  if (services) Ignore(services->keyboard.RestoreDefaultLayout());
  return status;
}

}  // namespace qv::authentication
