#include "lib/boot-manager/fast_path.h"

#include "lib/driver-support/cmos.h"
#include "lib/uefi/protocols.h"
#include "qv/fast_boot.h"

namespace qv {

// A platform that has no opinion, or cannot give one, does not block the fast path.
bool IsFastBootPath() {
  if (IsInstalled<FastBootInhibitProtocol>() || !FastPathBitSet()) return false;
  auto* platform = Locate<FastBootQueryProtocol>();
  auto answer = BootPathAnswer::kUnset;
  if (!platform || platform->Query(&answer).IsError()) return true;
  return answer == BootPathAnswer::kFast;
}

}  // namespace qv
