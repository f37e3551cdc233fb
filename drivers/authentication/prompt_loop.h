// Asking for one credential until it is accepted, cancelled or out of attempts. What the box says
// and who judges an entry is up to the user of the loop.
#pragma once

#include "drivers/authentication/attempts.h"
#include "drivers/authentication/layout_menu.h"
#include "qv/password_store.h"

namespace qv::authentication {

inline constexpr uint16_t kMaxPasswordLength = 32;
// For a domain user's password, and for a new one.
inline constexpr uint16_t kMaxLongPasswordLength = 128;

// kEbam asks for the response to a challenge, which only the local access key can answer.
enum class PromptKind { kAdministrator, kEbam, kPowerOn, kDomainUser };

// What no prompt can do without.
struct PromptServices {
  // kNotFound without a password store. Without the rest a credential cannot be asked for, which
  // is kSecurityViolation: it must not pass for one that is not set.
  static Result<PromptServices> Find(const DriverStrings& texts, Attempts& attempts);

  const DriverStrings& texts;
  Attempts& attempts;
  const KeyboardLayoutSwitchProtocol& keyboard;
  const PasswordStoreProtocol& store;
  const MessageDialogProtocol& dialog;
};

struct PromptBox {
  PromptKind kind;
  const char16_t* title;
  StringId instruction;
  StringId instruction_after_failure;
  std::span<const StringId> further_lines;
  // Null for none.
  const ListEntry* hot_keys = nullptr;
  bool cancelable;
};

class PromptJudge {
 public:
  enum class HotKeyOutcome { kNotAHotKey, kAskAgain, kAttemptUsed, kVerified };

  // Only kSuccess accepts the credential.
  virtual Status Verify(Bytes credential) = 0;
  virtual HotKeyOutcome OnHotKey(ScanCode) { return HotKeyOutcome::kNotAHotKey; }

 protected:
  ~PromptJudge() = default;
};

class PromptLoop {
 public:
  PromptLoop(const PromptServices& services, const UserRecord& user, const PromptBox& box,
             PromptJudge& judge)
      : services_(services), user_(user), box_(box), judge_(judge) {}

  // kAborted for Esc, and the judge's last refusal when the attempts of the boot run out;
  // kSecurityViolation at once when they had run out before. An EBAM prompt is not counted and has
  // no limit of its own: it locks the machine when it is told kAccessDenied.
  Status Run();

 private:
  struct Entry {
    SecretText text;
    InputKey ending_key{};
  };

  bool IsEbam() const { return box_.kind == PromptKind::kEbam; }
  // The response to a challenge is not counted, so it is never out of attempts.
  bool IsOutOfAttempts() const { return !IsEbam() && services_.attempts.HaveRunOut(); }
  void Prepare();
  void NewChallenge();
  DialogLines Lines() const;
  Result<Entry> ReadEntry() const;
  Status Judge(Entry entry);
  Status Verify(const SecretText& text);
  void HandleEbamStatus(Status status);

  const PromptServices& services_;
  const UserRecord& user_;
  const PromptBox& box_;
  PromptJudge& judge_;

  bool has_failed_ = false;
  LayoutMenu layout_menu_;
  PoolBytes challenge_bmp_;
};

}  // namespace qv::authentication
