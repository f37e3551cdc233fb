// What the platform is told and asked around a prompt. Where it lacks a service, nothing happens.
#pragma once

#include "qv/prompt_services.h"

namespace qv {

// True when a pending request must be accepted without asking.
bool IsPromptBypassed();

// Brackets a full-screen prompt of the driver that `client` names.
class UiSession {
 public:
  explicit UiSession(const Guid& client);
  UiSession(const UiSession&) = delete;
  UiSession& operator=(const UiSession&) = delete;
  ~UiSession();

 private:
  Guid client_;
};

// The PCD that says that a full-screen prompt is up.
void SetPromptFlag(bool raised);

// Raises the prompt flag, and puts its earlier value back at the end of the scope.
class PromptFlagScope {
 public:
  PromptFlagScope();
  PromptFlagScope(const PromptFlagScope&) = delete;
  PromptFlagScope& operator=(const PromptFlagScope&) = delete;
  ~PromptFlagScope() { SetPromptFlag(was_raised_); }

 private:
  bool was_raised_;
};

// These sound only while the user has audio alerts on.
void PromptBeep();
void OutcomeBeep(bool success);

// On the production line, prompts are simpler and are reported through the system state.
bool IsFactoryDialogMode();
// kUnknown when the platform does not say.
SystemState CurrentSystemState();
void NotifySystemState(SystemState state);

}  // namespace qv
