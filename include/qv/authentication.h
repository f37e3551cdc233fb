// Authenticating a person before a protected action.
#pragma once

#include "qv/password_store.h"
#include "uefi/base.h"

namespace qv {

// The AuthPrompt members ask for the administrator credential. They succeed unseen when there is
// none, when an administrator is logged in or when prompts are bypassed. Failed entries count for
// the whole boot, at every password prompt, and a credential that cannot be asked for is a failure.
struct PasswordAuthBasicProtocol {
  static constexpr Guid kGuid = "A930F125-C24E-4E80-AB2A-109C7F9C1953"_guid;
  // Esc does not cancel, and the third failure of the boot locks the machine.
  Status(EFIAPI* AuthPromptLockOnFail)();
  // Esc gives kAborted, and the third failure of the boot kSecurityViolation.
  Status(EFIAPI* AuthPromptCancelable)();
  // Authenticates whoever must log in before the machine boots.
  Status(EFIAPI* PowerOnAuthentication)();
  // Has a power-on password that the OS asked for accepted or discarded.
  Status(EFIAPI* ProcessPendingPowerOnPassword)();
  // Also true when no administrator credential is set.
  Boolean(EFIAPI* IsAdminAuthenticated)();
  // Like AuthPromptLockOnFail, with the store's ordinary checks instead of its administrator ones.
  Status(EFIAPI* AuthPromptLockOnFailAlt)();
  // Like AuthPromptLockOnFail. Copies as much of the typed credential as fits in `size` bytes, and
  // stores its full size.
  Status(EFIAPI* AuthPromptReturnPassword)(void* buffer, uint16_t* size);
};
static_assert(sizeof(PasswordAuthBasicProtocol) == 7 * sizeof(UnusedSlot));

// Accepts a typed credential of `size` bytes with kSuccess.
using CredentialVerifier = Status(EFIAPI*)(void* context, const char16_t* credential, size_t size,
                                           Boolean is_administrator);

struct PasswordAuthProtocol : PasswordAuthBasicProtocol {
  static constexpr Guid kGuid = "356F0B71-D78E-4196-8CCF-D107D0D151BC"_guid;
  // Prompts and lets `verifier` judge. Once the failures of the boot reach three it gives the
  // verifier's last status; kSecurityViolation when it cannot ask at all. Only a denied response
  // to a challenge locks the machine.
  Status(EFIAPI* CommandAuthentication)(Boolean administrator_only, CredentialVerifier verifier,
                                        void* context);
  // Like AuthPromptLockOnFailAlt, and prompts even when an administrator is logged in.
  Status(EFIAPI* AuthPromptForced)(Boolean cancelable);
  // True when the person accepts. The platform may put a question of its own in this slot.
  Boolean(EFIAPI* ConfirmOsPasswordRequest)(const UserRecord* pending);
};
static_assert(sizeof(PasswordAuthProtocol) == 10 * sizeof(UnusedSlot));

// Named event, installed and at once uninstalled: the machine is about to lock.
struct SystemLockedNotifyProtocol {
  static constexpr Guid kGuid = "90F739BE-A242-4ABC-BC7D-D78491CBBE91"_guid;
};

struct AuthUserPolicy {
  uint8_t reserved_0;
  Boolean domain_mode;  // Domain users may log in at boot, in place of the power-on password.
  uint8_t reserved_2[2];
};
static_assert(sizeof(AuthUserPolicy) == 4);

struct AuthUserPolicyProtocol {
  static constexpr Guid kGuid = "7D20A7F8-4226-45A5-A0AF-43CB992BE6FA"_guid;
  Status(EFIAPI* GetPolicy)(AuthUserPolicy* policy);
};

// The application that F1 starts at a prompt, with the topic as its one-byte load option.
inline constexpr Guid kHelpApplicationFileGuid = "96D0626B-71D5-4001-AC71-E05B103BD45D"_guid;
inline constexpr char kPasswordHelpTopic = '1';

}  // namespace qv
