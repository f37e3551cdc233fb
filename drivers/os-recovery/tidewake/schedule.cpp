#include "drivers/os-recovery/tidewake/schedule.h"

#include "lib/driver-support/calendar.h"

namespace qv::tidewake {
namespace {

constexpr unsigned kDaysPerWeek = 7;
constexpr unsigned kMonthsPerYear = 12;
constexpr unsigned kHoursPerDay = 24;
constexpr unsigned kMinutesPerHour = 60;

bool Exists(const ScheduleTime& time) {
  return time.month >= 1 && time.month <= kMonthsPerYear && time.day >= 1 &&
         time.day <= DaysInMonth(time.year, time.month) && time.hour < kHoursPerDay &&
         time.minute < kMinutesPerHour;
}

// Sakamoto's method; 0 is Sunday. The date must exist.
unsigned DayOfWeek(const ScheduleTime& date) {
  constexpr uint8_t kMonthOffsets[kMonthsPerYear] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  const unsigned year = date.month <= 2 ? date.year - 1 : date.year;
  const unsigned leap_days = year / 4 - year / 100 + year / 400;
  return (year + leap_days + kMonthOffsets[date.month - 1] + date.day) % kDaysPerWeek;
}

void StepMonth(ScheduleTime& time) {
  if (++time.month <= kMonthsPerYear) return;
  time.month = 1;
  ++time.year;
}

void StepDay(ScheduleTime& time) {
  if (++time.day <= DaysInMonth(time.year, time.month)) return;
  time.day = 1;
  StepMonth(time);
}

}  // namespace

Result<ScheduleTime> NextScheduledTime(const RecoverySchedule& schedule, const ScheduleTime& now) {
  ScheduleTime candidate{now.year, now.month, now.day, schedule.hour, schedule.minute};
  if (!Exists(candidate)) return Status::kInvalidParameter;
  // Today's weekday comes up twice, since today's time may have passed.
  for (unsigned days = 0; days <= kDaysPerWeek; ++days, StepDay(candidate)) {
    const bool chosen = (schedule.weekdays >> DayOfWeek(candidate) & 1) != 0;
    if (chosen && candidate > now) return candidate;
  }
  return Status::kNotFound;
}

bool IsPendingAlarmLater(RtcAlarm alarm, const ScheduleTime& now, const ScheduleTime& target) {
  ScheduleTime pending{now.year, now.month, alarm.day, alarm.hour, alarm.minute};
  if (pending < now) StepMonth(pending);
  return pending > target;
}

}  // namespace qv::tidewake
