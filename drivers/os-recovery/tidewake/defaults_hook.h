// Rewrites QvZor during a reset to defaults, with the set that the platform's keys choose.
#pragma once

#include "lib/uefi/protocols.h"
#include "qv/variable_defaults.h"

namespace qv::tidewake {

class DefaultsHook {
 public:
  // A platform without a gate, or whose gate says no, gets no hook; that is no error.
  Status InstallDefaultsHook();

 private:
  static Status EFIAPI ResetRecoveryHookFlags();
  static Status EFIAPI MatchRecoveryIdPair(const OptionKeys* keys);
  static Status EFIAPI WriteRecoveryDefaults(void* context);

  static constexpr OsRecoveryDefaultsHookProtocol kHook{ResetRecoveryHookFlags, MatchRecoveryIdPair,
                                                        WriteRecoveryDefaults};

  Installation installation_;
  bool wants_reduced_ = false;
  bool wants_full_ = false;
};

}  // namespace qv::tidewake
