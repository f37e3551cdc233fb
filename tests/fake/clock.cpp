#include "tests/fake/clock.h"

#include "tests/fake/events.h"

namespace qv::fake {

namespace chrono = std::chrono;

void Clock::Set(int year, unsigned month, unsigned day, int hour, int minute, int second) {
  const chrono::sys_days date = chrono::year(year) / chrono::month(month) / chrono::day(day);
  power_on_time_ =
      date + chrono::hours(hour) + chrono::minutes(minute) + chrono::seconds(second) - elapsed_;
}

Time Clock::Now() const {
  const auto now = power_on_time_ + elapsed_;
  const auto midnight = chrono::floor<chrono::days>(now);
  const chrono::year_month_day date(midnight);
  const chrono::hh_mm_ss time(now - midnight);
  return {.year = static_cast<uint16_t>(int{date.year()}),
          .month = static_cast<uint8_t>(unsigned{date.month()}),
          .day = static_cast<uint8_t>(unsigned{date.day()}),
          .hour = static_cast<uint8_t>(time.hours().count()),
          .minute = static_cast<uint8_t>(time.minutes().count()),
          .second = static_cast<uint8_t>(time.seconds().count())};
}

void Clock::Advance(Duration duration) {
  const Duration end = elapsed_ + duration;
  for (auto due = Events::Get().NextTimer(); due && *due <= end; due = Events::Get().NextTimer()) {
    elapsed_ = std::max(elapsed_, *due);
    Events::Get().FireTimers();
  }
  elapsed_ = std::max(elapsed_, end);
}

void Clock::PowerOn() {
  power_on_time_ += elapsed_;
  elapsed_ = {};
  get_time_status = Status::kSuccess;
  watchdog_settings.clear();
}

Status Clock::Stall(size_t microseconds) {
  Advance(Duration(microseconds));
  if (elapsed_ > patience) throw WaitsForever("the code has stalled beyond the clock's patience");
  return Status::kSuccess;
}

Status Clock::GetTime(Time* time, void*) {
  if (!time) return Status::kInvalidParameter;
  if (!get_time_status.IsError()) *time = Now();
  return get_time_status;
}

Status Clock::SetWatchdogTimer(size_t seconds, uint64_t, size_t, const char16_t*) {
  watchdog_settings.push_back(seconds);
  return Status::kSuccess;
}

}  // namespace qv::fake
