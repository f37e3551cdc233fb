#include "drivers/fast-boot/conditions.h"

#include "lib/driver-support/cmos.h"
#include "lib/uefi/variables.h"
#include "qv/fast_boot.h"

namespace qv::fast_boot {
namespace {

// A byte of the standard CMOS bank in which the platform can ask for a full boot.
constexpr uint8_t kDiagnosticStatusIndex = 0x0E;
constexpr uint8_t kFullBootWanted = 0x02;

bool UserWantsFastBoot() {
  const Result<BootOptionsRecord> options = GetVariableAlloc(kBootOptionsVariable);
  return options && options->fast_boot == kSettingOn && options->startup_delay_index == 0;
}

bool IsCmosRequestPending() {
  return CmosReadItem(CmosItem::kStartRequest) != 0 ||
         CmosReadItem(CmosItem::kSecondStartRequest) != 0 ||
         (CmosRead(kDiagnosticStatusIndex) & kFullBootWanted) != 0;
}

bool OsWantsSetup() {
  return (GetVariableAlloc(kOsIndicationsVariable).ValueOr(0) & kOsIndicationBootToFirmwareUi) != 0;
}

bool IsPhysicalPresenceNeeded() {
  return ReadVariable(kMpmResetPhysicalPresenceVariable).ValueOr(false) ||
         GetVariableAlloc(kSmcPhysicalPresenceVariable).ValueOr(false);
}

}  // namespace

bool AreFastBootConditionsMet() {
  return UserWantsFastBoot() && !IsCmosRequestPending() && !OsWantsSetup() && FastPathBitSet() &&
         !IsPhysicalPresenceNeeded();
}

}  // namespace qv::fast_boot
