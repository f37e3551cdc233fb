// The stored event log, checked once.
#pragma once

#include "lib/uefi/pool.h"
#include "qv/event_log.h"

namespace qv::event_log {

class AuditLog {
 public:
  // Nothing when the variable cannot be read or is of another version.
  static std::optional<AuditLog> Read();

  AuditLogHeader header() const { return LoadRecord<AuditLogHeader>(data_); }

  // Those of the counted records that lie wholly inside the variable.
  std::span<const AuditLogRecord> records() const;

 private:
  explicit AuditLog(PoolBytes data) : data_(std::move(data)) {}

  PoolBytes data_;
};

}  // namespace qv::event_log
