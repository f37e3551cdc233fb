// The platform's password store. It holds and checks every credential, enforces the password
// policy and knows who is logged in. Sizes are in bytes; a credential has no terminator.
#pragma once

#include "uefi/base.h"

namespace qv {

// The local records, whose domain is empty. Any other record is a domain user.
inline constexpr char16_t kAdminPasswordName[] = u"AdminPW";
inline constexpr char16_t kPowerOnPasswordName[] = u"PowerOnPW";
// A power-on password that the OS has asked for and nobody has accepted yet.
inline constexpr char16_t kPendingPowerOnPasswordName[] = u"PendingPowerOnPW";
// The EBAM local access key, which takes the place of the administrator password.
inline constexpr char16_t kLocalAccessKeyName[] = u"VaveLocalUser1";
inline constexpr char16_t kRemoteUserName[] = u"VaveRemoteUser";

inline constexpr char16_t kLocalDomain[] = u"";
// As a name or a domain, matches every record.
inline constexpr char16_t kAnyName[] = u"*";

using UserHandle = uint64_t;

enum class UserRole : uint32_t { kNone = 0, kUser = 1, kAdministrator = 2 };

// 188 bytes leave every other handle of an array misaligned: copy it, never bind a reference.
#pragma pack(push, 4)
struct UserRecord {
  UserHandle handle;
  char16_t name[21];
  char16_t domain[65];
  UserRole role;
  uint32_t keyboard_layout;
};
#pragma pack(pop)
static_assert(sizeof(UserRecord) == 188 && offsetof(UserRecord, domain) == 50 &&
              offsetof(UserRecord, role) == 180 && offsetof(UserRecord, keyboard_layout) == 184);

enum class CredentialKind : size_t { kBiosPassword = 1, kDomainUser = 6, kChallengeResponse = 8 };
enum class CredentialForm : size_t { kText = 0, kFingerprint = 1 };
enum class LoginMethod : uint32_t { kPassword = 0, kFingerprint = 1 };

// Names a user's credentials to GetLoginMethods.
struct CredentialDescriptor {
  uint8_t opaque[16];
};

inline constexpr size_t kFingerprintTemplateSize = 128;

struct PasswordStoreProtocol {
  static constexpr Guid kGuid = "DC6FB3A7-45C9-6444-FCDE-379C56AD387B"_guid;
  // What callers preset CreatePassword's last argument to.
  static constexpr uint32_t kNoKeyboardLayout = 0xFFFFFFFF;
  // GetChallenge's format.
  static constexpr size_t kChallengeAsText = 2;

  // These two take terminated texts. kSecurityViolation: the policy is not met. kAccessDenied: the
  // current password is wrong.
  Status(EFIAPI* CreatePassword)(const char16_t* name, const char16_t* password,
                                 uint32_t* keyboard_layout);
  Status(EFIAPI* ChangePassword)(UserHandle user, CredentialKind kind, const char16_t* current,
                                 const char16_t* replacement);
  // True when the record was removed.
  Boolean(EFIAPI* RemoveUser)(UserHandle user);

  // True when the credential matches.
  Boolean(EFIAPI* VerifyCredential)(UserHandle user, CredentialKind kind, CredentialForm form,
                                    const void* credential, size_t size);
  // A second check, for the administrator password only.
  Boolean(EFIAPI* VerifyAdminPassword)(UserHandle user, CredentialKind kind, CredentialForm form,
                                       const void* credential, size_t size);
  Status(EFIAPI* LogOut)();
  UnusedSlot unused_6;

  // Copies the matching records. kBufferTooSmall with the size needed; kNotFound, or a count of 0,
  // when there are none.
  Status(EFIAPI* FindUsers)(const char16_t* name, const char16_t* domain, size_t* size,
                            UserRecord* records, size_t* count);
  UnusedSlot unused_8;
  // Fails when nobody is logged in.
  Status(EFIAPI* GetLoggedInUser)(size_t* size, UserRecord* record);

  // Callers preset `count` to 1.
  Status(EFIAPI* GetCredentialDescriptor)(UserHandle user, size_t* size,
                                          CredentialDescriptor* descriptor, size_t* count);
  // kBufferTooSmall with the size needed.
  Status(EFIAPI* GetLoginMethods)(UserHandle user, const CredentialDescriptor* descriptor,
                                  size_t* size, LoginMethod* methods, size_t* count);
  Status(EFIAPI* RenameUser)(UserHandle user, const char16_t* name);

  // Bracket changes, which are kept or dropped together. kAlreadyStarted: one is open already.
  Status(EFIAPI* BeginChange)();
  Status(EFIAPI* EndChange)(Boolean keep);

  // Finds the owner of one of the fingerprint templates.
  Status(EFIAPI* IdentifyUser)(CredentialKind kind, CredentialForm form, const void* templates,
                               size_t size, UserHandle* user);
  UnusedSlot unused_16[2];

  // Makes an EBAM challenge of 8-bit characters. Callers preset `unavailable` to 1; asked without
  // room, the store clears it and answers kBufferTooSmall with the size needed.
  Status(EFIAPI* GetChallenge)(UserHandle user, size_t format, CredentialKind kind,
                               const UserRecord* record, uint32_t* unavailable, void* challenge,
                               size_t* size);
  // Judge the response, as the counterparts of VerifyCredential and VerifyAdminPassword.
  // kAccessDenied asks for the lock-out.
  Status(EFIAPI* VerifyResponse)(UserHandle user, CredentialKind kind, CredentialForm form,
                                 const void* response, size_t size);
  Status(EFIAPI* VerifyAdminResponse)(UserHandle user, CredentialKind kind, CredentialForm form,
                                      const void* response, size_t size);
};
static_assert(offsetof(PasswordStoreProtocol, FindUsers) == 7 * sizeof(UnusedSlot) &&
              offsetof(PasswordStoreProtocol, BeginChange) == 13 * sizeof(UnusedSlot) &&
              offsetof(PasswordStoreProtocol, GetChallenge) == 18 * sizeof(UnusedSlot) &&
              sizeof(PasswordStoreProtocol) == 21 * sizeof(UnusedSlot));

}  // namespace qv
