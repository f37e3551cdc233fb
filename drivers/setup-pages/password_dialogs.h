// The boxes of one password operation, which all carry its title.
#pragma once

#include "lib/driver-support/driver_strings.h"
#include "qv/setup_front_end.h"

namespace qv::setup_pages {

class PasswordDialogs {
 public:
  // kNotFound when the platform cannot prompt for passwords.
  static Result<PasswordDialogs> Open(const DriverStrings& texts, StringId title);

  // Esc gives kAborted.
  Result<SecretText> Ask(StringId line) const;

  // Shows `message` and returns `reason`.
  Status Refuse(StringId message, Status reason) const;

  // Lists the rules that a password must meet.
  Status ShowPasswordPolicyDialog() const;

 private:
  PasswordDialogs(const PasswordPromptProtocol& prompt, const DriverStrings& texts, StringId title)
      : prompt_(prompt), texts_(texts), title_(title) {}

  const PasswordPromptProtocol& prompt_;
  const DriverStrings& texts_;
  StringId title_;
};

}  // namespace qv::setup_pages
