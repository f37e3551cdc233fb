// The board's small services and the data that a real platform has before any driver runs.
#include "board/platform/services.h"
#include "lib/uefi/driver.h"

// One service is of use without another, and the image must stay for those that did start.
qv::Status qv::ImageMain(SystemTable&) {
  using namespace board;
  CreateFirstStartVariables();
  Ignore(PublishBiosId());
  Ignore(PublishSmmCommunicationRegion());
  Ignore(StartPcdTokens());
  Ignore(StartRandomService());
  Ignore(StartLanguageService());
  Ignore(StartSettingStrings());
  Ignore(StartFeatureQuery());
  return Status::kSuccess;
}
