// The prompt for one user's credential, which the password store judges.
#pragma once

#include "drivers/authentication/attempts.h"
#include "lib/driver-support/driver_strings.h"
#include "qv/password_store.h"

namespace qv::authentication {

struct PromptOptions {
  // A caller's room for the accepted credential. Either pointer may be null.
  struct ReturnBuffer {
    void* data;
    uint16_t* size;
  };

  bool cancelable = false;
  bool lock_on_failure = false;
  // The store's ordinary checks, in place of those that it has for the administrator.
  bool alternate_verify = false;
  ReturnBuffer return_password{};
};

// kAborted for Esc, and kSecurityViolation for a failure that does not lock the machine. A prompt
// that cannot be shown is such a failure; only a missing store gives kNotFound.
Status PasswordPromptLoop(const DriverStrings& texts, Attempts& attempts, const UserRecord& user,
                          const PromptOptions& options);

}  // namespace qv::authentication
