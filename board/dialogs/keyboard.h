// Waiting for a key, against a count-down in seconds.
#pragma once

#include <optional>

#include "lib/uefi/dxe/events.h"

namespace qv::board {

class Keyboard {
 public:
  Keyboard() = default;
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;
  ~Keyboard() { StopCountdown(); }

  Status StartCountdown(size_t seconds);
  void StopCountdown();
  // Nothing without a count-down.
  std::optional<size_t> seconds_left() const { return seconds_left_; }

  // The next key or, when a second of the count-down passes first, no key: all zeros. kTimeout once
  // the count-down has run out.
  Result<InputKey> Wait();

 private:
  // Boxes are also shown from notifications, where waiting is not allowed.
  TplScope tpl_{Tpl::kApplication};
  EventHandle timer_ = nullptr;
  std::optional<size_t> seconds_left_;
};

}  // namespace qv::board
