// Logging in with a swipe.
#pragma once

#include "drivers/authentication/fingerprint_screen.h"
#include "qv/password_store.h"

namespace qv::authentication {

// Either a swipe has logged somebody in, or the person has chosen something.
struct SwipeOrChoice {
  bool verified = false;
  size_t index = 0;
};
struct SwipeOrMethod {
  bool verified = false;
  LoginMethod method = LoginMethod::kPassword;
};

// False for everyone on a machine without a reader.
bool UserHasFingerprint(const UserRecord& user);

// Each screen gives kAborted for Esc, and kDeviceError when the reader cannot serve.
class FingerprintLogin {
 public:
  FingerprintLogin(const DriverStrings& texts, FingerprintScreen& screen, CText title)
      : texts_(texts), screen_(screen), title_(title) {}

  // Anybody's swipe, or one of the names.
  Result<SwipeOrChoice> SelectUserByFingerprint(const DialogItems& names);
  // This user's swipe, or one of the user's ways to log in.
  Result<SwipeOrMethod> FingerprintOrPasswordChoice(const UserRecord& user);
  // This user's swipe.
  Status VerifyUserFingerprint(const UserRecord& user);

 private:
  // Without a `user`, the store says whose finger it is.
  Result<SwipeOrChoice> Run(const FingerprintPage& page, const UserRecord* user);
  Result<SwipeOrChoice> CaptureUntilDone(const UserRecord* user, bool has_items);

  const DriverStrings& texts_;
  FingerprintScreen& screen_;
  CText title_;
};

}  // namespace qv::authentication
