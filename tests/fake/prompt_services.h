// The platform's services around a prompt: UI session, bypass, beeps, system state and the
// physical-presence state.
#pragma once

#include <string>
#include <vector>

#include "qv/physical_presence.h"
#include "qv/prompt_services.h"
#include "tests/fake/component.h"

namespace qv::fake {

class PromptServices : public Component<PromptServices> {
 public:
  // Needed again after a power cycle. It forgets the calls, and turns the audio-alert setting on.
  void Install();

  bool bypassed = false;
  SystemState state = SystemState::kRunning;
  // The physical-presence state, and what reading it answers.
  bool disable_requested = false;
  bool disable_confirmed = false;
  bool prompts_disabled = false;
  Status ppi_status = Status::kSuccess;

  // The client of each session that was begun, and of each that is still open.
  std::vector<Guid> sessions;
  std::vector<Guid> open_sessions;
  // "prompt", "success" or "failure".
  std::vector<std::string> beeps;
  std::vector<SystemState> states_set;
  // "accept", "refuse", "withdraw", "disable" or "enable".
  std::vector<std::string> ppi_actions;
};

}  // namespace qv::fake
