#include "board/dialogs/keyboard.h"

#include "lib/uefi/dxe/console.h"

namespace qv::board {
namespace {

constexpr uint64_t kTimerTicksPerSecond = 10'000'000;

}  // namespace

Status Keyboard::StartCountdown(size_t seconds) {
  TRY(BootServices().CreateEvent(kEventTimer, Tpl::kCallback, nullptr, nullptr, &timer_));
  seconds_left_ = seconds;
  return BootServices().SetTimer(timer_, TimerDelay::kPeriodic, kTimerTicksPerSecond);
}

void Keyboard::StopCountdown() {
  if (timer_) Ignore(BootServices().CloseEvent(std::exchange(timer_, nullptr)));
  seconds_left_.reset();
}

Result<InputKey> Keyboard::Wait() {
  if (seconds_left_ == 0) return Status::kTimeout;
  EventHandle events[] = {System().console_in->wait_for_key, timer_};
  size_t index = 0;
  TRY(BootServices().WaitForEvent(timer_ ? 2 : 1, events, &index));

  if (events[index] != timer_) return ReadKey().value_or(InputKey{});
  if (--*seconds_left_ == 0) return Status::kTimeout;
  return InputKey{};
}

}  // namespace qv::board
