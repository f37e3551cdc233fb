#include "drivers/event-log/audit_log.h"

#include "lib/uefi/availability.h"
#include "lib/uefi/variables.h"

namespace qv::event_log {

Result<std::optional<AuditLog>> AuditLog::Read() {
  std::optional<PoolBytes> data =
      TRY(IfPresent(GetVariableSized(kAuditLogName, kSettingsVariableGuid)));
  if (!data) return std::optional<AuditLog>();
  AuditLog log(*std::move(data));
  if (log.header().version != AuditLogHeader::kVersion) return std::optional<AuditLog>();
  return std::optional(std::move(log));
}

std::span<const AuditLogRecord> AuditLog::records() const {
  ByteReader reader(data_);
  if (!reader.Read<AuditLogHeader>()) return {};
  const size_t whole_records = reader.rest().size() / sizeof(AuditLogRecord);
  return {reinterpret_cast<const AuditLogRecord*>(reader.rest().data()),
          std::min<size_t>(header().count, whole_records)};
}

}  // namespace qv::event_log
