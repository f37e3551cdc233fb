#include "drivers/event-log/audit_log.h"

#include "lib/uefi/variables.h"

namespace qv::event_log {

std::optional<AuditLog> AuditLog::Read() {
  Result<PoolBytes> data = GetVariableSized(kAuditLogName, kSettingsVariableGuid);
  if (!data) return std::nullopt;
  AuditLog log(*std::move(data));
  if (log.header().version != AuditLogHeader::kVersion) return std::nullopt;
  return log;
}

std::span<const AuditLogRecord> AuditLog::records() const {
  ByteReader reader(data_);
  if (!reader.Read<AuditLogHeader>()) return {};
  const size_t whole_records = reader.rest().size() / sizeof(AuditLogRecord);
  return {reinterpret_cast<const AuditLogRecord*>(reader.rest().data()),
          std::min<size_t>(header().count, whole_records)};
}

}  // namespace qv::event_log
