// Has the person at the keyboard confirm a change by typing back a random code of four digits.
#pragma once

#include <span>

#include "lib/driver-support/driver_strings.h"

namespace qv {

struct CodeConfirmation {
  StringId title;
  // A line that has no text is left out.
  std::span<const StringId> lines;
  StringId prompt;
  // It counts as confirmed, unseen, while physical-presence prompts are disabled.
  bool skippable = false;
};

// Asks inside a UI session of the package's GUID, with no time-out. Esc, a wrong code and every
// failure count as a refusal.
bool ConfirmWithRandomCode(const DriverStrings& strings, const CodeConfirmation& question);

}  // namespace qv
