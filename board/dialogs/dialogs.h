// The board's dialog renderer, and the small services around a prompt.
#pragma once

#include "board/dialogs/display.h"
#include "lib/uefi/protocols.h"
#include "qv/prompt_services.h"
#include "qv/setup_front_end.h"

namespace qv::board {

class Dialogs {
 public:
  Status Start();

  // A prompt has the screen to itself, and leaves it empty. Sessions may nest.
  void BeginSession();
  void EndSession();

  Display display;
  SystemState system_state = SystemState::kRunning;

 private:
  size_t open_sessions_ = 0;
  Installation message_dialog_;
  Installation password_prompt_;
  Installation ui_session_;
  Installation prompt_bypass_;
  Installation audio_alert_;
  Installation system_state_notify_;
};

extern const MessageDialogProtocol kMessageDialog;
extern const PasswordPromptProtocol kPasswordPrompt;
extern const UiSessionProtocol kUiSession;
extern const PromptBypassProtocol kPromptBypass;
extern const AudioAlertProtocol kAudioAlert;
extern const SystemStateNotifyProtocol kSystemStateNotify;

}  // namespace qv::board
