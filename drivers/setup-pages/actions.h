// The handlers that start something, leave setup, or follow a changed setting.
#pragma once

#include "drivers/setup-pages/session.h"

namespace qv::setup_pages {

Status OnSystemDiagnostics(Session& session, QuestionId question);
Status OnFirmwareUpdateLocal(Session& session, QuestionId question);

Status OnIgnoreChangesAndExit(Session& session, QuestionId question);
Status OnSaveChangesAndExit(Session& session, QuestionId question);
Status OnOptionRomManagement(Session& session, QuestionId question);

Status OnOptionRomLaunchPolicy(Session& session, QuestionId question);
Status OnFastBootChanged(Session& session, QuestionId question);
Status OnWakeOnLanChanged(Session& session, QuestionId question);

}  // namespace qv::setup_pages
