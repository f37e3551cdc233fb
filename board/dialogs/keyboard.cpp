#include "board/dialogs/keyboard.h"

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
  SimpleTextInputProtocol* input = System().console_in;
  EventHandle events[] = {input->wait_for_key, timer_};
  size_t index = 0;
  TRY(BootServices().WaitForEvent(timer_ ? 2 : 1, events, &index));

  InputKey key{};
  if (events[index] != timer_)
    return input->ReadKeyStroke(input, &key).IsError() ? InputKey{} : key;
  if (--*seconds_left_ == 0) return Status::kTimeout;
  return key;
}

}  // namespace qv::board
