#include "drivers/setup-pages/display_flags.h"

#include "lib/driver-support/prompt.h"

namespace qv::setup_pages {

void CreateDisplayFlags() {
  const HddOptionsRecord drives = GetVariableAlloc(kHddOptionsVariable).ValueOr({});
  Ignore(WriteVariable(kSetupMiscMemFlagsVariable, {}));
  Ignore(WriteVariable(kSetupMemFlagsVariable,
                       {.raid_mode = drives.controller_mode == HddOptionsRecord::kRaidMode}));
  Ignore(WriteVariable(kSecurityMemFlagsVariable, {.prompts_bypassed = IsPromptBypassed(),
                                                   .secure_boot_keys_editable = true}));
  Ignore(WriteVariable(kMudAndSysIdsDisplayVariable, {}));
  Ignore(WriteVariable(kRestoreApplyDisplayVariable, {}));
  Ignore(WriteVariable(kPwDisplayVariable, {}));
  Ignore(WriteVariable(kSecurePlatformManagementDisplayVariable, {}));
}

}  // namespace qv::setup_pages
