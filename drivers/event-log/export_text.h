// The contents of the file that the log is exported to.
#pragma once

#include "drivers/event-log/audit_log.h"
#include "lib/driver-support/driver_strings.h"

namespace qv::event_log {

// UTF-16 with a byte-order mark and without a terminator. A lack of memory fails the whole text, so
// that a file never lacks events merely because of it.
Result<PoolVector<char16_t>> BuildExportText(const std::optional<AuditLog>& log,
                                             const DriverStrings& texts);

}  // namespace qv::event_log
