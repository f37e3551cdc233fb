// The board's services in SMM.
#include "board/provisioning/provisioning.h"
#include "board/smm/messages.h"
#include "board/smm/services.h"
#include "lib/uefi/driver.h"

// One service is of use without another, and the image must stay for those that did start.
qv::Status qv::ImageMain(SystemTable& system_table) {
  using namespace board;
  Ignore(StartMessages(system_table));
  Ignore(StartDisk0Map());
  Ignore(StartDispatchers());
  Ignore(StartFactoryWrites());
  Ignore(StartPlatformQueries());
  Ignore(StartRecoveryMessages(system_table));
  Ignore(StartSettingRegistry());
  Ignore(StartSettingsDatabase());
  Ignore(StartVariableServices());
  Ignore(StartWakeServices());
  Ignore(InstallService(kProvisioning));
  return Status::kSuccess;
}
