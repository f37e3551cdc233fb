// The password pages. The store checks and keeps the passwords; a change stays pending there until
// the user saves or leaves.
#pragma once

#include "drivers/setup-pages/session.h"

namespace qv::setup_pages {

Status OnCreateAdminPassword(Session& session, QuestionId question);
Status OnCreatePowerOnPassword(Session& session, QuestionId question);

// Leaving the new password empty removes it.
Status OnChangeAdminPassword(Session& session, QuestionId question);
Status OnChangePowerOnPassword(Session& session, QuestionId question);

// Keeps or drops the pending changes.
void FinishPasswordChanges(bool commit);

}  // namespace qv::setup_pages
