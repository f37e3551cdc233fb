#include "lib/driver-support/prompt.h"

#include "lib/driver-support/factory_mode.h"
#include "lib/uefi/dxe/pcd.h"
#include "qv/platform.h"
#include "qv/settings.h"
#include "qv/token_spaces.h"

namespace qv {
namespace {

// Null while the machine is to stay silent.
const AudioAlertProtocol* AudioAlertReady() {
  const auto* audio = Locate<AudioAlertProtocol>();
  if (!audio) return nullptr;
  const AudioAlertRecord setting = GetVariableAlloc(kAudioAlertVariable).ValueOr({});
  return setting.enabled && setting.supported ? audio : nullptr;
}

}  // namespace

bool IsPromptBypassed() {
  const auto* bypass = Locate<PromptBypassProtocol>();
  return bypass && bypass->IsBypassed();
}

UiSession::UiSession(const Guid& client) : client_(client) {
  if (const auto* session = Locate<UiSessionProtocol>()) Ignore(session->Begin(&client_));
}

UiSession::~UiSession() {
  if (const auto* session = Locate<UiSessionProtocol>()) Ignore(session->End(&client_));
}

void SetPromptFlag(bool raised) {
  Ignore(SetPcd<bool>(kUiPcdTokenSpaceGuid, kPromptFlagToken, raised));
}

PromptFlagScope::PromptFlagScope()
    : was_raised_(GetPcd<bool>(kUiPcdTokenSpaceGuid, kPromptFlagToken)) {
  SetPromptFlag(true);
}

void PromptBeep() {
  if (const auto* audio = AudioAlertReady()) audio->PromptBeep();
}

void OutcomeBeep(bool success) {
  if (const auto* audio = AudioAlertReady()) success ? audio->SuccessBeep() : audio->FailureBeep();
}

bool IsFactoryDialogMode() {
  return ReadFactoryConfigFlags().factory_dialogs &&
         GetPcd<bool>(ThisPlatform().tokens.factory_dialog);
}

SystemState CurrentSystemState() {
  auto state = SystemState::kUnknown;
  if (const auto* notify = Locate<SystemStateNotifyProtocol>()) Ignore(notify->GetState(&state));
  return state;
}

void NotifySystemState(SystemState state) {
  if (const auto* notify = Locate<SystemStateNotifyProtocol>()) Ignore(notify->SetState(&state));
}

}  // namespace qv
