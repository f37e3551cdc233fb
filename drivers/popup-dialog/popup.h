// What the two kinds of dialog have in common.
#pragma once

#include <span>

#include "lib/driver-support/dialog_lists.h"
#include "lib/driver-support/prompt.h"

namespace qv::popup_dialog {

// The caller's texts, which are shown without being copied.
using CallerLines = std::span<const char16_t* const>;

inline constexpr size_t kPollMicroseconds = 250;

inline Status AddLines(DialogLines& list, CallerLines texts) {
  for (const char16_t* text : texts) TRY(list.Add({.text = text}));
  return Status::kSuccess;
}

// Tells factory equipment when the machine waits for a person, but only in the factory dialog mode.
class FactoryNotifier {
 public:
  void Waiting() const { Notify(SystemState::kWaitingForUser); }
  void Running() const { Notify(SystemState::kRunning); }

 private:
  void Notify(SystemState state) const {
    if (enabled_) NotifySystemState(state);
  }

  bool enabled_ = IsFactoryDialogMode();
};

}  // namespace qv::popup_dialog
