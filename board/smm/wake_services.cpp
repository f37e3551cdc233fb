// The board's part in a scheduled recovery: when one is due, the next start carries it out.
#include "board/smm/services.h"
#include "lib/driver-support/cmos.h"
#include "lib/driver-support/rtc.h"
#include "lib/uefi/variables.h"
#include "qv/recovery.h"
#include "qv/scheduled_wake.h"

namespace qv::board {
namespace {

std::optional<RtcAlarm> own_alarm;

// The OS's alarm is worth keeping. Recovery's own is set again, so that each sleep arms the check.
Boolean EFIAPI KeepsEarlierAlarm() { return ReadRtcAlarm() != own_alarm; }

void EFIAPI AlarmProgrammed() { own_alarm = ReadRtcAlarm(); }

void EFIAPI Prepare() { EnableRtcAlarm(false); }

Status EFIAPI Request(size_t action, size_t) {
  if (action != ScheduledWakeActionProtocol::kScheduledRecovery) return Status::kUnsupported;
  return WriteVariable(kOsRecoveryNeededVariable, true);
}

// A recovery wants every device connected.
void EFIAPI Enable(size_t enable) {
  if (enable != 0) SetFastPathBit(false);
}

constexpr RtcWakeHookProtocol kHook{KeepsEarlierAlarm, AlarmProgrammed};
constexpr ScheduledWakeActionProtocol kAction{.Request = Request, .Prepare = Prepare};
constexpr ScheduledWakeEnableProtocol kEnable{Enable};

}  // namespace

Status StartWakeServices() {
  TRY(InstallService(kHook));
  TRY(InstallService(kAction));
  return InstallService(kEnable);
}

}  // namespace qv::board
