// Everything that a recovery asks or tells the user.
#pragma once

#include "lib/driver-support/driver_strings.h"
#include "qv/recovery.h"

namespace qv::revanta {

enum class RecoverySource : uint8_t { kNetwork, kLocalDrive };

// Nothing when the user cancels, or cannot be asked.
std::optional<RecoverySource> PromptRecoverySource(const DriverStrings& texts,
                                                   bool network_enabled);

// Has the user type a code before the drive is overwritten.
bool ConfirmReinstall(const DriverStrings& texts);

// Shuts the machine down when the user says so, or says nothing for two minutes.
void ShowRecoveryFailure(const DriverStrings& texts, RecoveryType type);

// In the order of the retry screen's items.
enum class RetryChoice : uint64_t { kAttemptAgain, kPostpone, kCancel };

// The retry screen. Its time-out chooses kAttemptAgain, and Esc only stops the count-down.
Result<RetryChoice> ShowAdminRecoveryFailure(const DriverStrings& texts, uint32_t error_code);

}  // namespace qv::revanta
