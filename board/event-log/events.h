// The events that this board logs: each tells of a fact about the machine that has changed.
#pragma once

#include "qv/event_log.h"

namespace qv::board {

inline constexpr AuditLogType kFirmwareReleaseEvent{0x80};  // The major release, then the minor.
inline constexpr AuditLogType kMemorySizeEvent{0x81};       // In MB.
inline constexpr AuditLogType kSecureBootEvent{0x82};       // 1 for on.

struct ChangeDetails {
  uint32_t before;
  uint32_t after;
};

extern const EventLogDescriberProtocol kEventDescriber;

}  // namespace qv::board
