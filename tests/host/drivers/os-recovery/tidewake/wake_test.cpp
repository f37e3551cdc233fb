// The scheduled wake.
#include <chrono>

#include "tests/host/drivers/os-recovery/tidewake/fake_platform.h"

namespace qv::tidewake {
namespace {

namespace chrono = std::chrono;
using fake::Blob;
using fake::IsBytes;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;

constexpr uint8_t kMonday = 0x02;
constexpr uint8_t kSaturday = 0x40;

ScheduleTime At(chrono::sys_days day, uint8_t hour, uint8_t minute) {
  const chrono::year_month_day date(day);
  return {static_cast<uint16_t>(int{date.year()}), static_cast<uint8_t>(unsigned{date.month()}),
          static_cast<uint8_t>(unsigned{date.day()}), hour, minute};
}

// Each span has a year's end and a February: leap by 400, leap by 4, and not leap by 100.
TEST(ScheduleTest, AgreesWithTheStandardCalendar) {
  for (const int year : {1999, 2023, 2099}) {
    const chrono::sys_days first = chrono::year(year) / 12 / 20;
    for (auto today = first; today < first + chrono::days(380); today += chrono::days(1)) {
      for (const uint8_t weekdays : {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x22, 0xFF}) {
        for (const uint8_t minute_now : {29, 30}) {
          auto due = minute_now < 30 ? today : today + chrono::days(1);
          while (!(weekdays >> chrono::weekday(due).c_encoding() & 1)) due += chrono::days(1);
          const auto next = NextScheduledTime({weekdays, 3, 30}, At(today, 3, minute_now));
          ASSERT_TRUE(next && *next == At(due, 3, 30))
              << "day " << (today - first).count() << " after 20 December " << year;
        }
      }
    }
  }
}

TEST(ScheduleTest, RefusesAClockThatShowsNoDate) {
  for (const ScheduleTime now :
       {ScheduleTime{2024, 0, 1}, {2024, 13, 1}, {2024, 1, 0}, {2023, 2, 29}}) {
    EXPECT_EQ(NextScheduledTime({kMonday, 3, 30}, now).status(), Status::kInvalidParameter);
  }
}

class WakeTest : public TidewakeTest {
 protected:
  WakeTest() {
    firmware.clock.Set(2024, 2, 29, 10, 0);
    platform.schedule = {kSaturday, 23, 59};
    Boot();
  }

  // The alarm's day, hour, minute and second, and the register with its enable bit.
  Blob Alarm() const { return {cmos[0x0D], cmos[0x05], cmos[0x03], cmos[0x01], cmos[0x0B]}; }
  void SetAlarm(const Blob& alarm) {
    std::tie(cmos[0x0D], cmos[0x05], cmos[0x03], cmos[0x01], cmos[0x0B]) =
        std::tie(alarm[0], alarm[1], alarm[2], alarm[3], alarm[4]);
  }
  void Sleep(SleepType type) { EXPECT_EQ(firmware.smm.EnterSleep(type), Status::kSuccess); }
  std::vector<std::string> Check() {
    platform.calls.clear();
    EXPECT_EQ(firmware.smm.RaiseSmi(kScheduledRecoveryCheckGuid), Status::kSuccess);
    return platform.calls;
  }
  std::optional<Blob> LockBox() const { return firmware.smm.LockBox(kScheduledWakeLockBoxGuid); }

  std::array<uint8_t, 256>& cmos = firmware.hardware.cmos;
};

TEST_F(WakeTest, EverySleepAndThePowerButtonSetTheAlarm) {
  const std::function<void()> ways[] = {
      [&] { Sleep(SleepType::kS3); }, [&] { Sleep(SleepType::kS4); },
      [&] { Sleep(SleepType::kS5); }, [&] { EXPECT_OK(firmware.smm.PressPowerButton()); }};
  for (const auto& way : ways) {
    SetAlarm(fake::Hex("BF 11 11 11 02"));
    firmware.hardware.rtc_busy_reads = 3;
    way();
    EXPECT_THAT(Alarm(), IsBytes("82 23 59 00 22"));
    EXPECT_THAT(platform.TakeCalls(), ElementsAre("programmed"));
  }
}

TEST_F(WakeTest, NoAlarmWithoutAUsableScheduleOrWithoutTheHook) {
  const auto expect_no_alarm = [&] {
    Sleep(SleepType::kS3);
    EXPECT_THAT(Alarm(), IsBytes("00 00 00 00 00"));
    EXPECT_THAT(LockBox(), Optional(Blob{0}));
  };
  for (const RecoverySchedule schedule :
       {RecoverySchedule{0x80, 3, 30}, {kMonday, 24, 0}, {kMonday, 3, 60}}) {
    platform.schedule = schedule;
    expect_no_alarm();
  }
  platform.schedule = {kMonday, 3, 30};
  platform.status = Status::kDeviceError;
  expect_no_alarm();
  platform.status = Status::kSuccess;
  firmware.smm.Remove<RtcWakeHookProtocol>();
  expect_no_alarm();
}

TEST_F(WakeTest, AnEnabledAlarmThatRingsNoLaterStaysIfThePlatformAsks) {
  firmware.clock.Set(2023, 12, 31, 9, 0);
  platform.schedule = {kSaturday, 8, 0};  // Due on 6 January.
  const struct {
    const char* pending;
    bool platform_asks;
    bool stays;
  } cases[] = {
      {"31 10 00 00 20", true, true},  {"05 01 00 00 20", true, true},
      {"06 08 00 30 20", true, true},  {"06 08 01 00 20", true, false},
      {"31 08 59 00 20", true, false},  // Past today, so due on 31 January.
      {"05 01 00 00 00", true, false}, {"05 01 00 00 20", false, false},
  };
  for (const auto& [pending, platform_asks, stays] : cases) {
    SetAlarm(fake::Hex(pending));
    platform.keeps_earlier_alarm = platform_asks;
    Sleep(SleepType::kS5);
    EXPECT_THAT(Alarm(), IsBytes(stays ? pending : "06 08 00 00 20")) << pending;
    EXPECT_EQ(platform.TakeCalls().empty(), stays);
  }
}

TEST_F(WakeTest, OneSleepInS3AllowsOneCheck) {
  platform.keeps_earlier_alarm = false;
  const auto sleep_until = [&](std::initializer_list<SleepType> sleeps, int minute) {
    firmware.clock.Set(2024, 2, 29);
    for (const SleepType type : sleeps) Sleep(type);
    firmware.clock.Set(2024, 3, 2, 23, minute);
  };
  sleep_until({SleepType::kS3}, 59);
  EXPECT_THAT(LockBox(), Optional(Blob{1}));
  EXPECT_THAT(Check(), ElementsAre("prepare", "request 3 0", "enable 1"));
  EXPECT_THAT(LockBox(), Optional(Blob{0}));
  EXPECT_THAT(Check(), IsEmpty());

  sleep_until({SleepType::kS3}, 58);
  EXPECT_THAT(Check(), IsEmpty());
  firmware.clock.Advance(chrono::minutes(1));
  EXPECT_THAT(Check(), IsEmpty());

  sleep_until({SleepType::kS3, SleepType::kS4}, 59);
  EXPECT_THAT(Check(), IsEmpty());

  sleep_until({SleepType::kS3}, 59);
  platform.status = Status::kDeviceError;
  EXPECT_THAT(Check(), ElementsAre("prepare", "request 3 0"));

  platform.status = Status::kSuccess;
  sleep_until({SleepType::kS3}, 59);
  firmware.smm.Remove<ScheduledWakeActionProtocol>();
  EXPECT_THAT(Check(), IsEmpty());
}

}  // namespace
}  // namespace qv::tidewake
