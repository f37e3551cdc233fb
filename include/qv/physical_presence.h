// Security changes that the OS asks for and a person at the keyboard must confirm.
#pragma once

#include "qv/settings.h"
#include "uefi/base.h"
#include "uefi/variable.h"

namespace qv {

// A reset of the security settings is pending. The next start asks, and clears it either way.
inline constexpr Variable<Boolean> kClearSecurityOperationVariable{u"ClearSecurityOperation",
                                                                   kSettingsVariableGuid};

// Whether physical-presence prompts are shown, in three steps: what the setting asks for, what a
// person has confirmed, and what is in force.
struct PpiStateProtocol {
  static constexpr Guid kGuid = "084CD9D1-11C9-45DA-AFB1-4E8022CD44AF"_guid;
  Status(EFIAPI* IsDisableRequested)(Boolean* requested);
  UnusedSlot unused_1;
  Status(EFIAPI* RefuseDisableRequest)();
  Status(EFIAPI* IsDisableConfirmed)(Boolean* confirmed);
  Status(EFIAPI* AcceptDisableRequest)();
  // For a confirmation that outlived its request. This and the last two are called with 0.
  Status(EFIAPI* WithdrawConfirmation)(size_t reserved);
  // While this is true, a dialog that may be skipped is.
  Status(EFIAPI* ArePromptsDisabled)(Boolean* disabled);
  Status(EFIAPI* DisablePrompts)(size_t reserved);
  Status(EFIAPI* EnablePrompts)(size_t reserved);
};
static_assert(offsetof(PpiStateProtocol, ArePromptsDisabled) == 6 * sizeof(UnusedSlot));

// Marker, from the platform's boot manager: now a request to disable the prompts may be put.
struct PpiRequestTriggerProtocol {
  static constexpr Guid kGuid = "7E358D2A-D59E-497B-B389-ADE3AD77ADBF"_guid;
};

}  // namespace qv
