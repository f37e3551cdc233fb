// The box in which a text setting is replaced.
#pragma once

#include "lib/driver-support/driver_strings.h"

namespace qv::setup_pages {

enum class ClearHint : bool { kHidden, kShown };

// Shows the text in `slot` and replaces it with what the user types. An empty entry keeps it, and
// a single space clears it.
Status EditTextDialog(const DriverStrings& texts, std::span<char16_t> slot, StringId title,
                      ClearHint hint = ClearHint::kShown);

}  // namespace qv::setup_pages
