// The editors of the machine's identifiers. They change only the browser's copy, so nothing is
// stored until the user saves.
#pragma once

#include "drivers/setup-pages/session.h"

namespace qv::setup_pages {

Status OnEditOwnerTags(Session& session, QuestionId question);
Status OnEditBuildId(Session& session, QuestionId question);
Status OnEditMachineData(Session& session, QuestionId question);

// SMM checks the new text; one that it refuses brings up a box and gives kCrcError.
Status OnEditFeatureByte(Session& session, QuestionId question);

// Takes 31 or 32 hexadecimal digits, in the order of the stored bytes. Anything else, and a UUID of
// all zeros or all ones, is kInvalidParameter.
Status OnEditSmbiosUuid(Session& session, QuestionId question);

}  // namespace qv::setup_pages
