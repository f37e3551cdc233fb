/*
 * Puts the board's own event records into words. Description picks the sentence by the record's
 * type, and Describe hands the text over to the caller.
 */
#include "board/event-log/events.h"

#include "lib/uefi/format.h"

namespace qv::board {
namespace {

Result<PoolText> Description(const AuditLogRecord& record) {
  const auto [before, after] = LoadRecord<ChangeDetails>(record.details);
  if (record.type == kFirmwareReleaseEvent) {
    // The major release is in the upper bits: 0x0205 reads as 2.5.
    return FormatPool(u"Firmware release %d.%d started for the first time", after >> 8,
                      after & 0xFF);
  }
  if (record.type == kMemorySizeEvent) {
    // LogMachineChanges passes 0 when it has no earlier facts.
    if (before == 0) return FormatPool(u"%d MB of memory found", after);
    return FormatPool(u"Memory changed from %d MB to %d MB", before, after);
  }
  if (record.type == kSecureBootEvent) {
    return FormatPool(u"Secure Boot turned %s", after ? u"on" : u"off");
  }
  return Status::kUnsupported;
}

Status EFIAPI Describe(const AuditLogRecord* record, size_t, char16_t** text) {
  *text = TRY(Description(*record)).Release();
  return Status::kSuccess;
}

}  // namespace

const EventLogDescriberProtocol kEventDescriber{Describe};

}  // namespace qv::board
