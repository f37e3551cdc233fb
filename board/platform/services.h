// The services of the board's platform driver, each in a file of its own.
#pragma once

#include "board/install_service.h"

namespace qv::board {

void CreateFirstStartVariables();
Status PublishBiosId();
Status PublishSmmCommunicationRegion();
Status StartPcdTokens();
Status StartRandomService();
Status StartLanguageService();
Status StartSettingStrings();
Status StartFeatureQuery();

}  // namespace qv::board
