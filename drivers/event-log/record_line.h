// The line of text that stands for one record, in the form and in the export alike.
#pragma once

#include "lib/driver-support/driver_strings.h"
#include "qv/event_log.h"

namespace qv::event_log {

// Date, time and description. An error means that the record has no line: the describers failed,
// or none is installed.
Result<PoolText> FormatAuditLogRecord(const AuditLogRecord& record, const DriverStrings& texts);

}  // namespace qv::event_log
