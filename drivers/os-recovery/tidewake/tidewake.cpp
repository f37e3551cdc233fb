#include "drivers/os-recovery/tidewake/tidewake.h"

#include "drivers/os-recovery/tidewake/build_settings.h"
#include "lib/driver-support/factory_mode.h"

namespace qv::tidewake {

Status Tidewake::Start(SystemTable&) {
  Ignore(RecoverySettingsEntry());
  return Status::kSuccess;
}

Status Tidewake::RecoverySettingsEntry() {
  default_agent_url_ = TRY(PoolText::CopyOf(kDefaultAgentUrl));
  TRY(variable_defaults_.Register());
  TRY(defaults_hook.InstallDefaultsHook());
  if (IsFactoryMode()) return Status::kSuccess;
  TRY(settings.RegisterAtEndOfDxe());
  return scheduled_wake.RegisterScheduledWake();
}

}  // namespace qv::tidewake
