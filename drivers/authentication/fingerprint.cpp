#include "drivers/authentication/fingerprint.h"

#include "drivers/authentication/keyhold.h"
#include "drivers/authentication/pictures.h"
#include "drivers/authentication/strings.h"
#include "lib/driver-support/password_store.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/pcd.h"
#include "qv/platform.h"

namespace qv::authentication {
namespace {

Result<PoolVector<LoginMethod>> GetEnrolledMethods(UserHandle user) {
  const PasswordStoreProtocol& store = *TRY(LocatePasswordStore());
  CredentialDescriptor descriptor{};
  size_t size = sizeof descriptor;
  size_t count = 1;
  TRY(store.GetCredentialDescriptor(user, &size, &descriptor, &count));

  size = 0;
  const Status probe = store.GetLoginMethods(user, &descriptor, &size, nullptr, &count);
  if (probe != Status::kBufferTooSmall) return probe;
  auto methods = TRY(PoolVector<LoginMethod>::Allocate(size / sizeof(LoginMethod)));
  size = ElementBytes(methods).size();
  TRY(store.GetLoginMethods(user, &descriptor, &size, methods.data(), &count));
  methods.Truncate(count);
  return methods;
}

Result<PoolText> NameOf(LoginMethod method, const DriverStrings& texts) {
  if (method == LoginMethod::kPassword) return texts.GetPackageString(strings::kPasswordMethod);
  if (method != LoginMethod::kFingerprint) return Status::kNotFound;
  return texts.GetPackageString(strings::kFingerprintMethod);
}

Status EFIAPI OnSensorStatus(CaptureProgress progress, uint8_t* bmp) {
  const bool chosen = Instance<Keyhold>().fingerprint_screen().ShowFingerprintScreen(progress, bmp);
  return chosen ? Status::kAborted : Status::kSuccess;
}

// What one capture brings. It is a credential, so it is wiped.
class Swipe {
 public:
  Swipe() = default;
  Swipe(const Swipe&) = delete;
  Swipe& operator=(const Swipe&) = delete;
  ~Swipe() {
    Wipe(sample_, sample_size_);
    Wipe(templates_, TemplatesSize());
    Wipe(template_details_, template_count_);
  }

  Status Capture(const FingerprintSensorProtocol& reader, CaptureResult& result) {
    const size_t capturing = ThisPlatform().tokens.fingerprint_capture;
    Ignore(SetPcd<bool>(capturing, true));
    const Status status = reader.Capture(0, 0, &result, &sample_, &sample_size_, &template_count_,
                                         &templates_, &template_details_, OnSensorStatus, 0, 0);
    Ignore(SetPcd<bool>(capturing, false));
    return status;
  }

  // kVerified or kNotRecognized; nothing when there is nothing to match.
  std::optional<CaptureProgress> MatchFingerprint(const UserRecord* user) const {
    const auto* store = Locate<PasswordStoreProtocol>();
    if (!templates_ || template_count_ == 0 || !store) return std::nullopt;
    constexpr auto kKind = CredentialKind::kDomainUser;
    constexpr auto kForm = CredentialForm::kFingerprint;
    UserHandle owner = 0;
    const bool verified =
        !store->IdentifyUser(kKind, kForm, templates_, TemplatesSize(), &owner).IsError() &&
        store->VerifyCredential(user ? user->handle : owner, kKind, kForm, sample_, sample_size_);
    return verified ? CaptureProgress::kVerified : CaptureProgress::kNotRecognized;
  }

 private:
  static void Wipe(uint8_t* buffer, size_t size) {
    PoolBytes owner = PoolBytes::Adopt(buffer, size);
    SecureZero(owner);
  }

  size_t TemplatesSize() const { return template_count_ * kFingerprintTemplateSize; }

  uint8_t* sample_ = nullptr;
  uint32_t sample_size_ = 0;
  uint16_t template_count_ = 0;
  uint8_t* templates_ = nullptr;
  uint8_t* template_details_ = nullptr;
};

// A screen with items has something else to offer, so it bears with a reader that stumbles.
bool IsReaderUnusable(Status status, CaptureResult result, bool has_items) {
  if (status.IsError()) return status == Status::kUnsupported || !has_items;
  return result != CaptureResult::kCaptured && result != CaptureResult::kStopped &&
         result < CaptureResult::kNothingUsable;
}

}  // namespace

bool UserHasFingerprint(const UserRecord& user) {
  if (!Locate<FingerprintSensorProtocol>()) return false;
  const auto methods = GetEnrolledMethods(user.handle).ValueOr({});
  return std::ranges::count(methods, LoginMethod::kFingerprint) != 0;
}

Result<SwipeOrChoice> FingerprintLogin::SelectUserByFingerprint(const DialogItems& names) {
  FingerprintItems items;
  for (const DialogItemRecord* name : std::span(names.list(), names.size())) {
    TRY(items.Add({.text = name->text, .value = name->value}));
  }
  return Run({title_, kSelectUserPicture, {strings::kSelectUser}, items}, nullptr);
}

Result<SwipeOrMethod> FingerprintLogin::FingerprintOrPasswordChoice(const UserRecord& user) {
  const PoolVector<LoginMethod> methods = TRY(GetEnrolledMethods(user.handle));
  FingerprintItems items;
  for (const LoginMethod method : methods) {
    const FingerprintItemRecord item{.text = nullptr, .value = items.size()};
    Result<PoolText> name = NameOf(method, texts_);
    TRY(name ? items.Add(*std::move(name), item) : items.Add(item));
  }
  const SwipeOrChoice choice = TRY(Run(
      {title_, kFingerprintPicture, {strings::kPasswordOr, strings::kSwipeToAuthenticate}, items},
      &user));
  if (choice.verified) return SwipeOrMethod{.verified = true};
  return SwipeOrMethod{.method = methods[choice.index]};
}

Status FingerprintLogin::VerifyUserFingerprint(const UserRecord& user) {
  return Run({title_, kFingerprintPicture, {}, FingerprintItems()}, &user).status();
}

Result<SwipeOrChoice> FingerprintLogin::Run(const FingerprintPage& page, const UserRecord* user) {
  screen_.Open(page);
  const Result<SwipeOrChoice> outcome = CaptureUntilDone(user, page.items.size() != 0);
  screen_.Close();
  return outcome;
}

Result<SwipeOrChoice> FingerprintLogin::CaptureUntilDone(const UserRecord* user, bool has_items) {
  const auto* reader = Locate<FingerprintSensorProtocol>();
  if (!reader) return Status::kDeviceError;
  auto result = CaptureResult::kUnset;
  auto match = CaptureProgress::kNoMatchYet;
  for (;;) {
    Swipe swipe;
    const Status status = swipe.Capture(*reader, result);
    if (IsReaderUnusable(status, result, has_items)) return Status::kDeviceError;
    if (!status.IsError() && result == CaptureResult::kStopped) {
      if (const auto item = screen_.selected_item()) return SwipeOrChoice{.index = *item};
    }
    if (!status.IsError() && result == CaptureResult::kCaptured) {
      match = swipe.MatchFingerprint(user).value_or(match);
    }

    if (match == CaptureProgress::kVerified) screen_.NoteVerifiedMatch();
    if (match != CaptureProgress::kNoMatchYet) screen_.ShowFingerprintScreen(match, nullptr);
    if (match == CaptureProgress::kVerified) return SwipeOrChoice{.verified = true};

    const Status answer = screen_.TakeAnswer();
    if (answer == Status::kAborted) return answer;
    const std::optional<size_t> item = screen_.selected_item();
    if (answer == Status::kSuccess && item) return SwipeOrChoice{.index = *item};
  }
}

}  // namespace qv::authentication
