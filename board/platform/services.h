// The services of the board's platform driver, each in a file of its own.
#pragma once

#include "lib/uefi/protocols.h"

namespace qv::board {

void CreateFirstStartVariables();
Status PublishBiosId();
Status PublishSmmCommunicationRegion();
Status StartPcdTokens();
Status StartRandomService();
Status StartLanguageService();
Status StartSettingStrings();
Status StartFeatureQuery();

// For the rest of this boot: the driver is never unloaded.
template <Protocol P>
Status InstallService(const P& table) {
  Handle handle = nullptr;
  return phase::InstallProtocol(&handle, P::kGuid, const_cast<P*>(&table));
}

}  // namespace qv::board
