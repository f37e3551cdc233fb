// The handlers that have SMM save or apply default settings.
#pragma once

#include "drivers/setup-pages/session.h"

namespace qv::setup_pages {

// Saves what the user sees, unsaved edits included, of every form set in the HII database.
Status OnSaveCustomDefaults(Session& session, QuestionId question);

// These two restart the machine whatever SMM answers.
Status OnApplyCustomDefaults(Session& session, QuestionId question);
Status OnApplyFactoryDefaults(Session& session, QuestionId question);

// Asks for the administrator's credential, and restarts the machine once SMM has accepted it.
Status OnRestoreSecurityDefaults(Session& session, QuestionId question);

}  // namespace qv::setup_pages
