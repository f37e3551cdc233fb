// The browser can reorder a boot list but not switch one of its entries on or off, so each list
// gets an action below it that asks for an entry and hands it to the list's handler.
#pragma once

#include "board/setup/handler_registry.h"
#include "lib/driver-support/driver_strings.h"

namespace qv::board {

inline constexpr QuestionId kSwitchLegacyEntryQuestion = 0x3116;
inline constexpr QuestionId kSwitchUefiEntryQuestion = 0x3117;

// Once, after the boot-order engine has built its lists.
Status AddBootEntrySwitches(const DriverStrings& texts);
// After a change of language.
Status RenameBootEntrySwitches(const DriverStrings& texts);

// `question` is one of the two above.
Status SwitchBootEntry(QuestionId question, const HandlerRegistry& handlers,
                       const DriverStrings& texts);

}  // namespace qv::board
