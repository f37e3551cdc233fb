#include "lib/driver-support/rtc.h"

#include "lib/driver-support/cmos.h"

namespace qv {
namespace {

constexpr uint8_t kSecondRegister = 0x00;
constexpr uint8_t kMinuteRegister = 0x02;
constexpr uint8_t kHourRegister = 0x04;
constexpr uint8_t kDayRegister = 0x07;
constexpr uint8_t kMonthRegister = 0x08;
constexpr uint8_t kYearRegister = 0x09;
constexpr uint8_t kCenturyRegister = 0x32;

constexpr uint8_t kAlarmSecondRegister = 0x01;
constexpr uint8_t kAlarmMinuteRegister = 0x03;
constexpr uint8_t kAlarmHourRegister = 0x05;
constexpr uint8_t kAlarmDayRegister = 0x0D;
constexpr uint8_t kAlarmDayMask = 0x3F;
constexpr uint8_t kControlRegister = 0x0B;
constexpr uint8_t kAlarmEnable = 0x20;

constexpr uint8_t kDefaultCentury = 20;

uint8_t ReadNumber(uint8_t index) { return FromBcd(CmosRead(index)); }

RtcTime ReadFields(uint8_t century) {
  RtcTime time;
  time.second = ReadNumber(kSecondRegister);
  time.minute = ReadNumber(kMinuteRegister);
  time.hour = ReadNumber(kHourRegister);
  time.day = ReadNumber(kDayRegister);
  time.month = ReadNumber(kMonthRegister);
  time.year = century * 100 + ReadNumber(kYearRegister);
  return time;
}

// A tick between two fields would give 10:01:59 for 10:00:59. The next tick is a second away, so
// a second reading is whole.
RtcTime ReadWholeTime(uint8_t century) {
  const RtcTime time = ReadFields(century);
  return ReadNumber(kSecondRegister) == time.second ? time : ReadFields(century);
}

}  // namespace

RtcTime ReadRtcTime() { return ReadWholeTime(kDefaultCentury); }

RtcTime ReadRtcClock() { return ReadWholeTime(ReadNumber(kCenturyRegister)); }

RtcAlarm ReadRtcAlarm() {
  return {.day = FromBcd(CmosRead(kAlarmDayRegister) & kAlarmDayMask),
          .hour = ReadNumber(kAlarmHourRegister),
          .minute = ReadNumber(kAlarmMinuteRegister)};
}

void WriteRtcAlarm(RtcAlarm alarm) {
  CmosWrite(kAlarmHourRegister, ToBcd(alarm.hour));
  CmosWrite(kAlarmMinuteRegister, ToBcd(alarm.minute));
  CmosWrite(kAlarmSecondRegister, 0);
  CmosWrite(kAlarmDayRegister, (CmosRead(kAlarmDayRegister) & ~kAlarmDayMask) | ToBcd(alarm.day));
}

bool IsRtcAlarmEnabled() { return CmosRead(kControlRegister) & kAlarmEnable; }

void EnableRtcAlarm(bool enable) {
  const uint8_t other_bits = CmosRead(kControlRegister) & ~kAlarmEnable;
  CmosWrite(kControlRegister, enable ? other_bits | kAlarmEnable : other_bits);
}

}  // namespace qv
