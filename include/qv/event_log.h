// The firmware's event log, and the services that describe its records and save it.
#pragma once

#include "qv/settings.h"
#include "uefi/base.h"

namespace qv {

// A variable of kSettingsVariableGuid: an AuditLogHeader, then its records.
inline constexpr char16_t kAuditLogName[] = u"QvBiosAuditLog";

struct AuditLogHeader {
  static constexpr uint8_t kVersion = 0;
  uint8_t version;
  uint8_t count;
  uint8_t reserved;
};
static_assert(sizeof(AuditLogHeader) == 3);

// Every other type is known only to the component that logs and describes it.
enum class AuditLogType : uint8_t { kLogCleared = 0, kSmcCommand = 5 };

struct [[gnu::packed]] AuditLogRecord {
  AuditLogType type;
  uint16_t year;
  uint8_t month;
  uint8_t day;
  uint8_t hour;
  uint8_t minute;
  std::array<uint8_t, 41> details;  // Their layout goes with the type.
};
static_assert(sizeof(AuditLogRecord) == 48);

struct [[gnu::packed]] SmcCommandDetails {
  uint8_t unused_0[3];
  uint16_t command;
  uint8_t unused_1[17];
  uint8_t status;
  uint8_t unused_2[2];
  uint16_t failure_id;
};
static_assert(offsetof(AuditLogRecord, details) + offsetof(SmcCommandDetails, command) == 0x0A);
static_assert(offsetof(AuditLogRecord, details) + offsetof(SmcCommandDetails, status) == 0x1D);
static_assert(offsetof(AuditLogRecord, details) + offsetof(SmcCommandDetails, failure_id) == 0x20);

// Any number of handles may carry one.
struct EventLogDescriberProtocol {
  static constexpr Guid kGuid = "E4FDF490-2142-4393-8358-C2256A053D61"_guid;
  // `text` is the caller's to free. kUnsupported for a record that this describer does not know.
  Status(EFIAPI* Describe)(const AuditLogRecord* record, size_t reserved, char16_t** text);
};

struct UsbFileWriterProtocol {
  static constexpr Guid kGuid = "CA14C842-BAB8-4ED1-A561-E55A8A330C50"_guid;
  UnusedSlot unused_0;
  // Callers pass 0 for the reserved arguments.
  Status(EFIAPI* WriteFile)(size_t reserved_0, size_t reserved_1, size_t reserved_2,
                            const char16_t* name, const void* data, uint32_t size);
};

}  // namespace qv
