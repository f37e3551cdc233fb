// The protocol tables in front of PasswordStore.
#include "board/authentication/store/password_store.h"
#include "lib/uefi/driver.h"
#include "qv/authentication.h"

namespace qv::board {
namespace {

PasswordStore& Store() { return Instance<PasswordStore>(); }

Bytes BytesAt(const void* data, size_t size) {
  return {static_cast<const uint8_t*>(data), data ? size : 0};
}

// Stores the answer's size, and the answer if there is room for it.
Status Deliver(Bytes answer, void* buffer, size_t* size) {
  if (!size) return Status::kInvalidParameter;
  if (std::exchange(*size, answer.size()) < answer.size()) return Status::kBufferTooSmall;
  if (!buffer) return Status::kInvalidParameter;
  CopyMemBounded({static_cast<uint8_t*>(buffer), answer.size()}, answer);
  return Status::kSuccess;
}

Status EFIAPI CreatePassword(const char16_t* name, const char16_t* password, uint32_t*) {
  return Store().CreatePassword(CText(name), CText(password));
}

Status EFIAPI ChangePassword(UserHandle user, CredentialKind, const char16_t* current,
                             const char16_t* replacement) {
  return Store().ChangePassword(user, CText(current), CText(replacement));
}

Boolean EFIAPI RemoveUser(UserHandle user) { return !Store().RemoveUser(user).IsError(); }

Boolean EFIAPI VerifyCredential(UserHandle user, CredentialKind, CredentialForm form,
                                const void* credential, size_t size) {
  return !Store().Verify(user, form, BytesAt(credential, size)).IsError();
}

Status EFIAPI LogOut() {
  Store().LogOut();
  return Status::kSuccess;
}

Status EFIAPI FindUsers(const char16_t* name, const char16_t* domain, size_t* size,
                        UserRecord* records, size_t* count) {
  if (!count) return Status::kInvalidParameter;
  *count = 0;
  const PoolVector<UserRecord> found = TRY(Store().FindUsers(CText(name), CText(domain)));
  *count = found.size();
  return found.empty() ? Status::kNotFound : Deliver(ElementBytes(found), records, size);
}

Status EFIAPI GetLoggedInUser(size_t* size, UserRecord* record) {
  const std::optional<UserRecord>& user = Store().logged_in();
  return user ? Deliver(BytesOf(*user), record, size) : Status::kNotFound;
}

// The user's handle says it all, so the descriptor is blank.
Status EFIAPI GetCredentialDescriptor(UserHandle user, size_t* size,
                                      CredentialDescriptor* descriptor, size_t*) {
  TRY(Store().FindAccount(user));
  return Deliver(BytesOf(CredentialDescriptor{}), descriptor, size);
}

Status EFIAPI GetLoginMethods(UserHandle user, const CredentialDescriptor*, size_t* size,
                              LoginMethod* methods, size_t* count) {
  static constexpr LoginMethod kMethods[] = {LoginMethod::kPassword, LoginMethod::kFingerprint};
  if (!count) return Status::kInvalidParameter;
  *count = TRY(Store().FindAccount(user)).HasAnyFingerprint() ? 2 : 1;
  return Deliver(ElementBytes(std::span(kMethods, *count)), methods, size);
}

Status EFIAPI RenameUser(UserHandle user, const char16_t* name) {
  return Store().RenameUser(user, CText(name));
}

Status EFIAPI BeginChange() { return Store().BeginChange(); }
Status EFIAPI EndChange(Boolean keep) { return Store().EndChange(keep); }

Status EFIAPI IdentifyUser(CredentialKind, CredentialForm, const void* templates, size_t size,
                           UserHandle* user) {
  if (!user) return Status::kInvalidParameter;
  *user = TRY(Store().IdentifyUser(BytesAt(templates, size)));
  return Status::kSuccess;
}

Status EFIAPI GetChallenge(UserHandle user, size_t, CredentialKind, const UserRecord*,
                           uint32_t* unavailable, void* challenge, size_t* size) {
  if (!unavailable) return Status::kInvalidParameter;
  const Bytes text = TRY(Store().NewChallenge(user));
  *unavailable = 0;
  return Deliver(text, challenge, size);
}

Status EFIAPI VerifyResponse(UserHandle user, CredentialKind, CredentialForm, const void* response,
                             size_t size) {
  return Store().VerifyResponse(user, BytesAt(response, size));
}

// This store has no use for the difference between the ordinary and the administrator's checks.
constexpr PasswordStoreProtocol kPasswordStore{
    .CreatePassword = CreatePassword,
    .ChangePassword = ChangePassword,
    .RemoveUser = RemoveUser,
    .VerifyCredential = VerifyCredential,
    .VerifyAdminPassword = VerifyCredential,
    .LogOut = LogOut,
    .FindUsers = FindUsers,
    .GetLoggedInUser = GetLoggedInUser,
    .GetCredentialDescriptor = GetCredentialDescriptor,
    .GetLoginMethods = GetLoginMethods,
    .RenameUser = RenameUser,
    .BeginChange = BeginChange,
    .EndChange = EndChange,
    .IdentifyUser = IdentifyUser,
    .GetChallenge = GetChallenge,
    .VerifyResponse = VerifyResponse,
    .VerifyAdminResponse = VerifyResponse,
};

// Enrolling a domain user is what turns the domain mode on.
Status EFIAPI GetPolicy(AuthUserPolicy* policy) {
  if (!policy) return Status::kInvalidParameter;
  policy->domain_mode =
      std::ranges::any_of(TRY(Store().FindUsers(kAnyName, kAnyName)),
                          [](const UserRecord& user) { return !SlotText(user.domain).empty(); });
  return Status::kSuccess;
}

constexpr AuthUserPolicyProtocol kUserPolicy{.GetPolicy = GetPolicy};

}  // namespace

Status PasswordStore::Start() {
  TRY(user_policy_.Install(&kUserPolicy));
  return installation_.Install(&kPasswordStore);
}

}  // namespace qv::board
