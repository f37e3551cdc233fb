// Sets the RTC alarm for the next scheduled recovery whenever the machine goes to sleep, and hands
// over to the platform when a wake from S3 finds that time reached.
#pragma once

#include "drivers/os-recovery/tidewake/schedule.h"
#include "lib/uefi/smm/handlers.h"
#include "lib/uefi/smm/lock_box.h"
#include "uefi/smm_dispatch.h"

namespace qv::tidewake {

class ScheduledWake {
 public:
  // S4 and S5 are served even when S3 cannot be; the power button only when all three are.
  Status RegisterScheduledWake();

 private:
  using SleepHandler = DispatchedHandler<SmmSxDispatch2Protocol>;

  static Status EFIAPI OnSleepEntryArmWake(Handle, const void* context, void*, size_t*);
  static Status EFIAPI OnPowerButton(Handle, const void*, void*, size_t*);
  static Status EFIAPI OnScheduledWakeCheck(Handle, const void*, void*, size_t*);

  Status RegisterS3();
  Status SetAlarm();
  void SetArmed(bool armed);
  void Check();

  SmiHandler check_handler_;
  SleepHandler s3_handler_;
  SleepHandler s4_handler_;
  SleepHandler s5_handler_;
  DispatchedHandler<SmmPowerButtonDispatch2Protocol> power_button_handler_;

  ScheduleTime target_{};  // Year 0 when there is none.
  // The alarm was set for `target_` on the way into S3. One arming allows one check.
  Boolean armed_ = false;
  LockBox<Boolean> armed_box_;
};

}  // namespace qv::tidewake
