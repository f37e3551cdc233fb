// The lines of the form "View BIOS Event Log". The form and its texts belong to the Main form set.
#pragma once

#include "drivers/event-log/audit_log.h"
#include "lib/driver-support/driver_strings.h"

namespace qv::event_log {

class LogForm {
 public:
  // Each replaces the lines of the form, or fails and leaves them as they were.
  Status ShowRecords(const AuditLog& log, const DriverStrings& texts);
  // One line of the driver's texts in place of the records.
  Status ShowNotice(StringId notice, const DriverStrings& texts);

  // Writes the lines of ShowRecords again, as after a change of language.
  void RefreshRecords(const AuditLog& log, const DriverStrings& texts) const;

 private:
  Result<StringId> AddRecordText(const AuditLogRecord& record, const DriverStrings& texts) const;

  HiiHandle form_set_ = nullptr;
  PoolVector<StringId> line_ids_;  // One for each record; kNoString for one that has no line.
};

}  // namespace qv::event_log
