// Virtual time: it passes only when the code stalls or waits, or when the test says so.
#pragma once

#include <chrono>
#include <vector>

#include "tests/fake/component.h"

namespace qv::fake {

using Duration = std::chrono::microseconds;

class Clock : public Component<Clock> {
 public:
  Clock() { Set(2024, 1, 1); }

  // Sets the calendar, which GetTime and the RTC show.
  void Set(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0);
  Time Now() const;
  // The time since power-on.
  Duration elapsed() const { return elapsed_; }
  // Lets time pass, firing the timer events that fall due.
  void Advance(Duration duration);

  void PowerOn();

  Status Stall(size_t microseconds);
  Status GetTime(Time* time, void* capabilities);
  Status SetWatchdogTimer(size_t seconds, uint64_t code, size_t data_size, const char16_t* data);

  // Stalling beyond this much time since power-on throws WaitsForever.
  Duration patience = std::chrono::hours(1);
  Status get_time_status = Status::kSuccess;
  // The seconds of every SetWatchdogTimer call; 0 disarms.
  std::vector<size_t> watchdog_settings;

 private:
  std::chrono::sys_time<Duration> power_on_time_;
  Duration elapsed_{};
};

}  // namespace qv::fake
