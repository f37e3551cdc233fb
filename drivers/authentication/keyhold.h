// Keyhold authenticates a person before a protected action. It draws the prompts, counts attempts
// and locks the machine; every credential is judged by the password store or by the caller.
#pragma once

#include "drivers/authentication/attempts.h"
#include "drivers/authentication/fingerprint_screen.h"
#include "lib/driver-support/driver_strings.h"
#include "lib/uefi/protocols.h"
#include "qv/authentication.h"

namespace qv::authentication {

class Keyhold {
 public:
  Keyhold();

  Status Start();

  const DriverStrings& texts() const { return texts_; }
  // As it is installed, with whatever the platform has since put into it.
  const PasswordAuthProtocol& table() const { return table_; }
  FingerprintScreen& fingerprint_screen() { return fingerprint_screen_; }
  Attempts& attempts() { return attempts_; }

 private:
  DriverStrings texts_;
  Attempts attempts_;
  FingerprintScreen fingerprint_screen_{texts_};
  PasswordAuthProtocol table_;
  Installation basic_installation_;
  Installation installation_;
};

}  // namespace qv::authentication
