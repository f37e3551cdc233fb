// The stored event log, checked once.
#pragma once

#include "lib/uefi/pool.h"
#include "qv/event_log.h"

namespace qv::event_log {

class AuditLog {
 public:
  // Nothing when there is no such variable, or it is of another version. Any other failure to read
  // it, a lack of memory above all, says nothing of what was logged and stays an error.
  static Result<std::optional<AuditLog>> Read();

  AuditLogHeader header() const { return LoadRecord<AuditLogHeader>(data_); }

  // Those of the counted records that lie wholly inside the variable.
  std::span<const AuditLogRecord> records() const;

 private:
  explicit AuditLog(PoolBytes data) : data_(std::move(data)) {}

  PoolBytes data_;
};

}  // namespace qv::event_log
