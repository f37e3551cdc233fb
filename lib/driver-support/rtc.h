// The real-time clock, read straight from CMOS. It is taken to count in BCD and in 24 hours.
#pragma once

#include <cstdint>

namespace qv {

constexpr uint8_t FromBcd(uint8_t bcd) { return (bcd >> 4) * 10 + (bcd & 0x0F); }
constexpr uint8_t ToBcd(uint8_t value) { return (value / 10) << 4 | value % 10; }

// Not checked: a clock that lost its battery may show anything.
struct RtcTime {
  uint16_t year;
  uint8_t month;
  uint8_t day;
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
};

// The year is taken to lie in 2000 to 2099.
RtcTime ReadRtcTime();
// The year's first two digits come from the century register.
RtcTime ReadRtcClock();

// The alarm knows neither year nor month.
struct RtcAlarm {
  friend constexpr bool operator==(RtcAlarm, RtcAlarm) = default;

  uint8_t day;
  uint8_t hour;
  uint8_t minute;
};

RtcAlarm ReadRtcAlarm();
// For the start of that minute.
void WriteRtcAlarm(RtcAlarm alarm);
bool IsRtcAlarmEnabled();
void EnableRtcAlarm(bool enable);

}  // namespace qv
