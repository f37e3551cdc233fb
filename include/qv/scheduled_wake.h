// The platform's part in waking the machine for a scheduled recovery, in SMM.
#pragma once

#include "uefi/base.h"

namespace qv {

// The SMI that the platform sends after a wake from S3. It has no body.
inline constexpr Guid kScheduledRecoveryCheckGuid = "0542B2EA-DF98-4478-B570-22D8C6BAA6FA"_guid;
// Holds one Boolean: the alarm was set on the way into S3.
inline constexpr Guid kScheduledWakeLockBoxGuid = "3ACC206A-5762-4A85-B418-11C95C8CA3B8"_guid;

// Shares the one RTC alarm with its other users.
struct RtcWakeHookProtocol {
  static constexpr Guid kGuid = "A7A9F1E6-4FA0-CA47-3E6B-9CAEA74B3A54"_guid;
  Boolean(EFIAPI* KeepsEarlierAlarm)();
  void(EFIAPI* AlarmProgrammed)();
};

struct ScheduledWakeActionProtocol {
  static constexpr Guid kGuid = "7A6D4B92-ED6B-4374-844B-353EE3E787B6"_guid;
  static constexpr size_t kScheduledRecovery = 3;

  UnusedSlot unused_0;
  Status(EFIAPI* Request)(size_t action, size_t argument);
  void(EFIAPI* Prepare)();
};

// Without it there is no wake from S3.
struct ScheduledWakeEnableProtocol {
  static constexpr Guid kGuid = "E9194373-D7B2-436F-B894-CDAFF5F01E7E"_guid;
  void(EFIAPI* Enable)(size_t enable);
};

}  // namespace qv
