/*
 * Keeps the event log, and the facts last logged, in UEFI variables. LogMachineChanges compares
 * the machine with the stored facts, has LogChanges add a record for each difference, and then
 * stores the new facts. ClearLogOnRequest replaces the log with a single record. The driver calls
 * it first, so that it does not wipe changes logged during the same start.
 */
#include "board/event-log/log_keeper.h"

#include "board/event-log/events.h"
#include "board/memory_size.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/dxe/smbios.h"
#include "lib/uefi/variables.h"
#include "qv/platform_settings/system.h"

namespace qv::board {
namespace {

// StoreRecords casts the number of records to uint8_t, so this must not exceed 255.
constexpr size_t kMaxRecords = 32;

struct MachineFacts {
  friend bool operator==(const MachineFacts&, const MachineFacts&) = default;

  uint32_t firmware_release;
  uint32_t memory_in_mb;
  uint32_t secure_boot;
};

constexpr Variable<MachineFacts> kLoggedFactsVariable{
    u"LoggedFacts", "47F2B9C5-0E81-4A3D-96D7-B58C3E1A70F4"_guid, kPersistentPreBoot};

MachineFacts CurrentFacts() {
  MachineFacts facts{};
  if (const std::optional<SmbiosRecord> record = FirstSmbiosRecord(SmbiosType::kBiosInformation)) {
    const auto bios = record->As<SmbiosBiosInformation>();
    // Release 2.5 becomes 0x0205, which the describer splits again. Without an SMBIOS record it
    // stays 0.
    facts.firmware_release = bios.major_release << 8 | bios.minor_release;
  }
  facts.memory_in_mb = MemoryInMb();
  facts.secure_boot = ReadVariable(kSecureBootVariable).ValueOr(0);
  return facts;
}

using Records = PoolVector<AuditLogRecord>;

// Dated now. A full log loses its oldest record.
Status AddRecord(Records& records, AuditLogType type, ChangeDetails details = {}) {
  // Zeroed, because the record is added even if the clock cannot be read.
  Time now{};
  Ignore(RuntimeServices().GetTime(&now, nullptr));
  AuditLogRecord record{type, now.year, now.month, now.day, now.hour, now.minute, {}};
  CopyMemBounded(record.details, BytesOf(details));
  while (records.size() >= kMaxRecords) records.Erase(0);
  return records.Append(record);
}

// A log that is missing or of another version starts afresh, and says so.
Result<Records> LoadRecords() {
  Records records;
  const Result<PoolBytes> stored = GetVariableSized(kAuditLogName, kSettingsVariableGuid);
  // Any other error ends here, so that a log which could not be read is not replaced by a new one.
  if (stored.status() != Status::kNotFound) TRY(stored.status());
  ByteReader reader(stored ? Bytes(*stored) : Bytes());
  const std::optional<AuditLogHeader> header = reader.Read<AuditLogHeader>();
  if (!header || header->version != AuditLogHeader::kVersion) {
    TRY(AddRecord(records, AuditLogType::kLogCleared));
    return records;
  }
  while (records.size() < header->count) {
    const std::optional<AuditLogRecord> record = reader.Read<AuditLogRecord>();
    // A log shorter than its count keeps the records that are complete.
    if (!record) break;
    TRY(records.Append(*record));
  }
  return records;
}

Status StoreRecords(const Records& records) {
  const AuditLogHeader header{AuditLogHeader::kVersion, static_cast<uint8_t>(records.size()), 0};
  PoolBytes log = TRY(PoolBytes::CopyOf(BytesOf(header)));
  TRY(log.AppendAll(ElementBytes(records)));
  return WriteVariable(kAuditLogName, kSettingsVariableGuid, kPersistent, log);
}

Status LogChanges(const MachineFacts& before, const MachineFacts& after) {
  const std::pair<AuditLogType, ChangeDetails> facts[] = {
      {kFirmwareReleaseEvent, {before.firmware_release, after.firmware_release}},
      {kMemorySizeEvent, {before.memory_in_mb, after.memory_in_mb}},
      {kSecureBootEvent, {before.secure_boot, after.secure_boot}},
  };
  Records records = TRY(LoadRecords());
  for (const auto& [type, change] : facts) {
    if (change.before != change.after) TRY(AddRecord(records, type, change));
  }
  return StoreRecords(records);
}

bool HasLog() {
  // Any status but kNotFound counts as a log, even a failed read.
  return ReadVariable(kAuditLogName, kSettingsVariableGuid, {}).status() != Status::kNotFound;
}

}  // namespace

Status ClearLogOnRequest() {
  if (!ReadVariable(kClearEventLogVariable).ValueOr(false)) return Status::kSuccess;
  Records records;
  TRY(AddRecord(records, AuditLogType::kLogCleared));
  // Stored before the request is switched off: if this fails, the next start tries again.
  TRY(StoreRecords(records));
  return WriteVariable(kClearEventLogVariable, false);
}

Status LogMachineChanges() {
  const MachineFacts facts = CurrentFacts();
  // With neither facts nor a log, changes are told from zeros: 8192 MB is logged as found, while
  // Secure Boot being off gives no record.
  const Result<MachineFacts> logged = ReadVariable(kLoggedFactsVariable);
  if (logged && *logged == facts) return Status::kSuccess;
  // A log that came with the machine was kept under unknown facts, so no change can be told.
  if (logged || !HasLog()) TRY(LogChanges(logged.ValueOr({}), facts));
  // Comes last, so that changes which could not be logged are found again at the next start.
  return WriteVariable(kLoggedFactsVariable, facts);
}

}  // namespace qv::board
