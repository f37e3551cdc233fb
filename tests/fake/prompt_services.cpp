/*
 * Provides five small platform protocols that answer from the fields of PromptServices and record
 * what they are asked to do. The functions are free-standing and reach the current instance
 * through Services() on each call, so the constant tables hold no state. Install clears the
 * records and publishes the tables; the answers a test has chosen stay in place.
 */
#include "tests/fake/prompt_services.h"

#include "tests/fake/protocols.h"
#include "tests/fake/variables.h"

namespace qv::fake {
namespace {

PromptServices& Services() { return PromptServices::Get(); }

Status EFIAPI BeginSession(const Guid* client) {
  Services().sessions.push_back(*client);
  // sessions only grows until the next Install, while open_sessions works as a stack.
  Services().open_sessions.push_back(*client);
  return Status::kSuccess;
}

Status EFIAPI EndSession(const Guid* client) {
  std::vector<Guid>& open = Services().open_sessions;
  // Sessions must nest: after A and B begin, B has to end before A. The test for empty comes first
  // because back() needs an element. A refused end leaves the stack as it was.
  if (open.empty() || open.back() != *client) {
    ReportViolation("a UI session ends that was not the last to begin");
    return Status::kNotStarted;
  }
  open.pop_back();
  return Status::kSuccess;
}

Boolean EFIAPI IsBypassed() { return Services().bypassed; }

void EFIAPI FailureBeep() { Services().beeps.emplace_back("failure"); }
void EFIAPI SuccessBeep() { Services().beeps.emplace_back("success"); }
void EFIAPI PromptBeep() { Services().beeps.emplace_back("prompt"); }

Status EFIAPI GetState(SystemState* state) {
  *state = Services().state;
  return Status::kSuccess;
}

Status EFIAPI SetState(const SystemState* state) {
  // The new state is also what GetState answers from now on.
  Services().states_set.push_back(Services().state = *state);
  return Status::kSuccess;
}

// One instance per flag gives each its own function with the signature the table needs. The answer
// is written even when ppi_status is an error.
template <bool PromptServices::*kFlag>
Status EFIAPI ReadFlag(Boolean* answer) {
  *answer = Services().*kFlag;
  return Services().ppi_status;
}

// Only records the action. The flags do not follow it, so a test that expects them to change sets
// them itself.
Status Act(const char* action) {
  Services().ppi_actions.emplace_back(action);
  return Status::kSuccess;
}

Status EFIAPI Refuse() { return Act("refuse"); }
Status EFIAPI Accept() { return Act("accept"); }
Status EFIAPI Withdraw(size_t) { return Act("withdraw"); }
Status EFIAPI Disable(size_t) { return Act("disable"); }
Status EFIAPI Enable(size_t) { return Act("enable"); }

constexpr UiSessionProtocol kUiSession{BeginSession, EndSession};
constexpr PromptBypassProtocol kBypass{IsBypassed};
constexpr AudioAlertProtocol kAudio{FailureBeep, SuccessBeep, PromptBeep};
constexpr SystemStateNotifyProtocol kSystemState{GetState, SetState};
constexpr PpiStateProtocol kPpiState{
    .IsDisableRequested = ReadFlag<&PromptServices::disable_requested>,
    .RefuseDisableRequest = Refuse,
    .IsDisableConfirmed = ReadFlag<&PromptServices::disable_confirmed>,
    .AcceptDisableRequest = Accept,
    .WithdrawConfirmation = Withdraw,
    .ArePromptsDisabled = ReadFlag<&PromptServices::prompts_disabled>,
    .DisablePrompts = Disable,
    .EnablePrompts = Enable,
};

}  // namespace

void PromptServices::Install() {
  sessions = open_sessions = {};
  beeps = ppi_actions = {};
  states_set.clear();
  // Replaces an earlier value, so a test that wants other audio settings writes them after
  // Install.
  Variables::Get().Set(kAudioAlertVariable, {.enabled = true, .supported = true});

  Protocols& protocols = Protocols::Get();
  protocols.Install(&kUiSession);
  protocols.Install(&kBypass);
  protocols.Install(&kAudio);
  protocols.Install(&kSystemState);
  protocols.Install(&kPpiState);
}

}  // namespace qv::fake
