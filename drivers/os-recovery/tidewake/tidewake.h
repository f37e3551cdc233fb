// Tidewake is the SMM side of OS recovery: the defaults of its variables, its settings, and the
// wake for a scheduled recovery.
#pragma once

#include "drivers/os-recovery/tidewake/defaults_hook.h"
#include "drivers/os-recovery/tidewake/scheduled_wake.h"
#include "drivers/os-recovery/tidewake/settings.h"
#include "drivers/os-recovery/tidewake/variable_defaults.h"
#include "lib/uefi/text.h"

namespace qv::tidewake {

class Tidewake {
 public:
  // Always succeeds: the platform's registries keep pointers into the image from the first step on.
  // A step that fails leaves out the later ones.
  Status Start(SystemTable& system_table);

  // For the callbacks, none of which has a context.
  DefaultsHook defaults_hook;
  RecoverySettings settings;
  ScheduledWake scheduled_wake;

 private:
  Status RecoverySettingsEntry();

  PoolText default_agent_url_;
  VariableDefaults variable_defaults_;
};

}  // namespace qv::tidewake
