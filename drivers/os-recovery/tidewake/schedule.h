// The calendar of the weekly schedule.
#pragma once

#include <compare>

#include "lib/driver-support/rtc.h"
#include "lib/uefi/result.h"
#include "qv/recovery_provisioning.h"

namespace qv::tidewake {

// Earlier times compare as less.
struct ScheduleTime {
  friend constexpr auto operator<=>(const ScheduleTime&, const ScheduleTime&) = default;

  uint16_t year;
  uint8_t month;
  uint8_t day;
  uint8_t hour;
  uint8_t minute;
};

// The first scheduled minute after `now`. kNotFound when no weekday is chosen, and
// kInvalidParameter when today's date or the scheduled time of day does not exist.
Result<ScheduleTime> NextScheduledTime(const RecoverySchedule& schedule, const ScheduleTime& now);

// Whether an alarm that is set already rings after `target`. One that has passed in this month
// rings in the next.
bool IsPendingAlarmLater(RtcAlarm alarm, const ScheduleTime& now, const ScheduleTime& target);

}  // namespace qv::tidewake
