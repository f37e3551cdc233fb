#include "board/dialogs/dialogs.h"

namespace qv::board {

Status Dialogs::Start() {
  TRY(message_dialog_.Install(&kMessageDialog));
  TRY(password_prompt_.Install(&kPasswordPrompt));
  TRY(ui_session_.Install(&kUiSession));
  TRY(prompt_bypass_.Install(&kPromptBypass));
  TRY(audio_alert_.Install(&kAudioAlert));
  return system_state_notify_.Install(&kSystemStateNotify);
}

void Dialogs::BeginSession() {
  if (open_sessions_++ == 0) display.Clear();
}

void Dialogs::EndSession() {
  if (open_sessions_ > 0 && --open_sessions_ == 0) display.Clear();
}

}  // namespace qv::board
