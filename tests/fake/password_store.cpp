/*
 * Answers the password-store protocol from public fields that a test fills in. Install publishes
 * one table whose entries forward to the current instance. The four verifying services meet in
 * Check, which logs the attempt and compares the credential with the stored user. Changing,
 * removing and renaming a user are only logged: their answers come from change_script through
 * NextChange, and users stays as the test left it.
 */
#include "tests/fake/password_store.h"

#include "tests/fake/firmware.h"

namespace qv::fake {

void PasswordStore::Install() {
  // Static, because the protocol database keeps a pointer to it. It holds no state, so the same
  // table can be installed again.
  static constexpr PasswordStoreProtocol kTable{
      .ChangePassword = kService<&PasswordStore::ChangePassword>,
      .RemoveUser = kService<&PasswordStore::RemoveUser>,
      .VerifyCredential = [](auto... arguments)
                              EFIAPI -> Boolean { return Get().Check("verify", arguments...); },
      .VerifyAdminPassword = [](auto... arguments) EFIAPI -> Boolean {
        // Only the logged member differs from the ordinary check. The handle alone decides whose
        // credential counts; no role is looked at.
        return Get().Check("verify-admin", arguments...);
      },
      .LogOut = kService<&PasswordStore::LogOut>,
      .FindUsers = kService<&PasswordStore::FindUsers>,
      .GetLoggedInUser = kService<&PasswordStore::GetLoggedInUser>,
      .GetCredentialDescriptor = kService<&PasswordStore::GetCredentialDescriptor>,
      .GetLoginMethods = kService<&PasswordStore::GetLoginMethods>,
      .RenameUser = kService<&PasswordStore::RenameUser>,
      .BeginChange = kService<&PasswordStore::BeginChange>,
      .EndChange = kService<&PasswordStore::EndChange>,
      .IdentifyUser = kService<&PasswordStore::IdentifyUser>,
      .GetChallenge = kService<&PasswordStore::GetChallenge>,
      .VerifyResponse = [](auto... arguments) EFIAPI -> Status {
        // The status is read at the time of the call, so a test can change it after Install.
        return Get().Check("respond", arguments...) ? Status::kSuccess
                                                    : Get().wrong_response_status;
      },
      .VerifyAdminResponse = [](auto... arguments) EFIAPI -> Status {
        return Get().Check("respond-admin", arguments...) ? Status::kSuccess
                                                          : Get().wrong_response_status;
      },
  };
  // Users, scripts and challenges survive, so they can be set before Install; a log-in has to be
  // set after it.
  calls.clear();
  logged_in.reset();
  Protocols::Get().Install(&kTable);
}

void PasswordStore::Log(const std::string& member, UserHandle user, const std::string& arguments) {
  // Gives entries such as "rename alice to bob". User() looks the handle up with at(), so handle 0
  // or one past the end throws here.
  calls.push_back(member + ' ' + ToString(User(user).name) + arguments);
}

Status PasswordStore::NextChange() {
  // A script of one success and one error lets the first change pass, fails the second and lets
  // the third pass again.
  if (change_script.empty()) return Status::kSuccess;
  const Status status = change_script.front();
  change_script.pop_front();
  return status;
}

bool PasswordStore::Check(const std::string& member, UserHandle user, CredentialKind kind,
                          CredentialForm form, const void* credential, size_t size) {
  // Logged before the comparison, so failed attempts are recorded too. Only the size of the
  // credential goes into the log.
  Log(member, user,
      " kind " + std::to_string(static_cast<size_t>(kind)) + " size " + std::to_string(size));
  const StoredUser& owner = User(user);
  // The form picks the secret: the finger for a fingerprint, the UTF-16 bytes of the password for
  // anything else. The kind has no say.
  return BlobAt(credential, size) ==
         (form == CredentialForm::kFingerprint ? owner.finger : Utf16(owner.password));
}

Status PasswordStore::ChangePassword(UserHandle user, CredentialKind, const char16_t* current,
                                     const char16_t* replacement) {
  // The current password is recorded but not compared with the stored one.
  Log("change", user, " '" + ToString(current) + "' to '" + ToString(replacement) + "'");
  return NextChange();
}

Boolean PasswordStore::RemoveUser(UserHandle user) {
  Log("remove", user);
  // The protocol answers with a Boolean here, so a scripted error becomes false. The user stays in
  // the list and the other handles keep their meaning.
  return !NextChange().IsError();
}

Status PasswordStore::RenameUser(UserHandle user, const char16_t* name) {
  Log("rename", user, " to " + ToString(name));
  return NextChange();
}

Status PasswordStore::BeginChange() {
  calls.emplace_back("begin");
  return Status::kSuccess;
}

Status PasswordStore::EndChange(Boolean keep) {
  calls.emplace_back(keep ? "keep" : "drop");
  return end_status;
}

Status PasswordStore::LogOut() {
  calls.emplace_back("log out");
  logged_in.reset();
  return Status::kSuccess;
}

Status PasswordStore::FindUsers(const char16_t* name, const char16_t* domain, size_t* size,
                                UserRecord* records, size_t* count) {
  // Leaves the size and the count untouched.
  if (find_status.IsError()) return find_status;
  const auto matches = [](std::u16string_view pattern, std::u16string_view text) {
    return pattern == kAnyName || pattern == text;
  };
  std::vector<UserRecord> found;
  // Starts at 1, since User() subtracts one from the handle.
  for (UserHandle handle = 1; handle <= users.size(); ++handle) {
    const StoredUser& user = User(handle);
    if (!matches(name, user.name) || !matches(domain, user.domain)) continue;
    UserRecord record{.handle = handle, .keyboard_layout = user.keyboard_layout};
    // copy() cuts the name to the length of the field and writes no terminator of its own.
    user.name.copy(record.name, std::size(record.name));
    user.domain.copy(record.domain, std::size(record.domain));
    found.push_back(record);
  }
  *count = found.size();
  // The count is already stored: zero here, and the full number even if CopyOut then fails.
  if (found.empty()) return Status::kNotFound;
  return CopyOut(BlobAt(found.data(), found.size() * sizeof(UserRecord)), size, records);
}

Status PasswordStore::GetLoggedInUser(size_t* size, UserRecord* record) {
  if (!logged_in) return Status::kNotFound;
  return CopyOut(BlobOf(UserRecord{.role = *logged_in}), size, record);
}

Status PasswordStore::GetCredentialDescriptor(UserHandle, size_t* size,
                                              CredentialDescriptor* descriptor, size_t*) {
  return CopyOut(BlobOf(CredentialDescriptor{}), size, descriptor);
}

Status PasswordStore::GetLoginMethods(UserHandle user, const CredentialDescriptor*, size_t* size,
                                      LoginMethod* methods, size_t* count) {
  // A stored finger makes the list longer, and the count follows from its length in bytes.
  const Blob list = Hex(User(user).finger.empty() ? "00000000" : "00000000 01000000");
  *count = list.size() / sizeof(LoginMethod);
  return CopyOut(list, size, methods);
}

Status PasswordStore::IdentifyUser(CredentialKind, CredentialForm, const void* templates,
                                   size_t size, UserHandle* user) {
  // Needs an exact match with the whole stored finger. A match at index 2 gives handle 3.
  const auto owner = std::ranges::find(users, BlobAt(templates, size), &StoredUser::finger);
  if (owner == users.end()) return Status::kNotFound;
  *user = owner - users.begin() + 1;
  return Status::kSuccess;
}

Status PasswordStore::GetChallenge(UserHandle, size_t, CredentialKind, const UserRecord*,
                                   uint32_t* unavailable, void* challenge, size_t* size) {
  if (challenges.empty()) return Status::kNotReady;
  *unavailable = 0;
  const std::string& text = challenges.front();
  const Status status = CopyOut(BlobAt(text.data(), text.size()), size, challenge);
  // A challenge is used up only once it was delivered, so a caller whose copy failed gets the same
  // one when it tries again.
  if (!status.IsError()) challenges.pop_front();
  return status;
}

}  // namespace qv::fake
