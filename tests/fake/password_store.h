// A password store that keeps its secrets in the clear, enforces nothing, and records its calls.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "qv/password_store.h"
#include "tests/fake/blob.h"
#include "tests/fake/component.h"

namespace qv::fake {

struct StoredUser {
  std::u16string name;
  std::u16string password;
  std::u16string domain;
  uint32_t keyboard_layout = 0;
  // Both the sample and the template.
  Blob finger;
};

class PasswordStore : public Component<PasswordStore> {
 public:
  // Needed again after a power cycle. It forgets the calls and the log-in.
  void Install();

  // A user's handle is its index plus one.
  std::vector<StoredUser> users;
  std::optional<UserRole> logged_in;

  // An error here is FindUsers' answer to everything.
  Status find_status = Status::kSuccess;
  // What a wrong response gets.
  Status wrong_response_status = Status::kSecurityViolation;
  // What the next changes answer; kSuccess when it is empty.
  std::deque<Status> change_script;
  // What closing a change answers.
  Status end_status = Status::kSuccess;
  // The next challenges. There is none when it is empty.
  std::deque<std::string> challenges;

  // Every call that checks or changes something, as "<member> <user> <arguments>".
  std::vector<std::string> calls;

 private:
  StoredUser& User(UserHandle handle) { return users.at(handle - 1); }
  void Log(const std::string& member, UserHandle user, const std::string& arguments = "");
  Status NextChange();
  bool Check(const std::string& member, UserHandle user, CredentialKind kind, CredentialForm form,
             const void* credential, size_t size);

  Status ChangePassword(UserHandle user, CredentialKind kind, const char16_t* current,
                        const char16_t* replacement);
  Boolean RemoveUser(UserHandle user);
  Status RenameUser(UserHandle user, const char16_t* name);
  Status BeginChange();
  Status EndChange(Boolean keep);
  Status LogOut();
  Status FindUsers(const char16_t* name, const char16_t* domain, size_t* size, UserRecord* records,
                   size_t* count);
  Status GetLoggedInUser(size_t* size, UserRecord* record);
  Status GetCredentialDescriptor(UserHandle user, size_t* size, CredentialDescriptor* descriptor,
                                 size_t* count);
  Status GetLoginMethods(UserHandle user, const CredentialDescriptor* descriptor, size_t* size,
                         LoginMethod* methods, size_t* count);
  Status IdentifyUser(CredentialKind kind, CredentialForm form, const void* templates, size_t size,
                      UserHandle* user);
  Status GetChallenge(UserHandle user, size_t format, CredentialKind kind, const UserRecord* record,
                      uint32_t* unavailable, void* challenge, size_t* size);
};

}  // namespace qv::fake
