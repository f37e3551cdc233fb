#include "drivers/event-log/record_line.h"

#include "drivers/event-log/strings.h"
#include "lib/uefi/dxe/handles.h"
#include "lib/uefi/format.h"

namespace qv::event_log {
namespace {

// Only fields that are out of range make a date and time this long.
constexpr size_t kLongestTimestamp = Text(u"00/00/0000   00:00").size();

// The text of the first describer that has one; otherwise the status of the last.
Result<PoolText> DescribeAuditLogRecord(const AuditLogRecord& record) {
  Status status = Status::kNotFound;
  const HandleList handles = TRY(HandlesWith<EventLogDescriberProtocol>());
  for (const Handle handle : handles) {
    auto* describer = ProtocolOn<EventLogDescriberProtocol>(handle);
    char16_t* text = nullptr;
    status = describer ? describer->Describe(&record, 0, &text) : Status::kUnsupported;
    if (status != Status::kSuccess) continue;
    if (!text) return Status::kNotFound;
    return PoolText::Adopt(text);
  }
  return status;
}

Result<PoolText> BuiltInDescription(const AuditLogRecord& record, const DriverStrings& texts) {
  switch (record.type) {
    case AuditLogType::kLogCleared:
      return texts.GetDriverString(strings::kLogCleared);
    case AuditLogType::kSmcCommand: {
      const auto smc = LoadRecord<SmcCommandDetails>(record.details);
      const PoolText format = TRY(texts.GetDriverString(strings::kSmcCommand));
      return FormatPool(format, uint16_t{smc.command}, smc.status, uint16_t{smc.failure_id});
    }
    default:
      return texts.GetDriverString(strings::kUnknownRecord);
  }
}

Result<PoolText> Description(const AuditLogRecord& record, const DriverStrings& texts) {
  Result<PoolText> described = DescribeAuditLogRecord(record);
  if (described.status() == Status::kUnsupported) return BuiltInDescription(record, texts);
  return described;
}

}  // namespace

Result<PoolText> FormatAuditLogRecord(const AuditLogRecord& record, const DriverStrings& texts) {
  const auto timestamp =
      Format<kLongestTimestamp>(u"%02d/%02d/%04d  %02d:%02d", record.month, record.day,
                                uint16_t{record.year}, record.hour, record.minute);
  const PoolText description = TRY(Description(record, texts));
  return FormatPool(u"%s      %s", timestamp, description);
}

}  // namespace qv::event_log
