// The failed entries of this boot.
#pragma once

namespace qv::authentication {

// Every prompt takes from the same attempts, so that Esc, the list of users or a new call cannot
// buy fresh ones for more guesses. Only an accepted credential gives them back.
class Attempts {
 public:
  static constexpr int kPerBoot = 3;

  bool HaveRunOut() const { return failures_ >= kPerBoot; }
  void CountFailure() {
    if (!HaveRunOut()) ++failures_;
  }
  void StartAgain() { failures_ = 0; }

 private:
  int failures_ = 0;
};

}  // namespace qv::authentication
