#include "drivers/os-recovery/tidewake/scheduled_wake.h"

#include "drivers/os-recovery/tidewake/tidewake.h"
#include "lib/uefi/driver.h"
#include "qv/scheduled_wake.h"

namespace qv::tidewake {
namespace {

ScheduledWake& Self() { return Instance<Tidewake>().scheduled_wake; }

ScheduleTime Now() {
  const RtcTime now = ReadRtcClock();
  return {now.year, now.month, now.day, now.hour, now.minute};
}

Result<RecoverySchedule> GetSchedule() {
  const auto* provisioning = TRY(Require<OsRecoveryProvisioningProtocol>());
  RecoverySchedule schedule{};
  TRY(provisioning->GetSchedule(&schedule, sizeof schedule));
  return schedule;
}

void ProgramRtcAlarm(const ScheduleTime& target) {
  WriteRtcAlarm({target.day, target.hour, target.minute});
  EnableRtcAlarm(true);
}

// kAlreadyStarted when the platform keeps an alarm that rings no later.
Status SetRtcAlarm(const RtcWakeHookProtocol& hook, const ScheduleTime& target) {
  if (hook.KeepsEarlierAlarm() && IsRtcAlarmEnabled() &&
      !IsPendingAlarmLater(ReadRtcAlarm(), Now(), target)) {
    return Status::kAlreadyStarted;
  }
  ProgramRtcAlarm(target);
  return Status::kSuccess;
}

}  // namespace

Status ScheduledWake::RegisterScheduledWake() {
  TRY(Require<SmmSxDispatch2Protocol>());
  const Status outcomes[] = {
      RegisterS3(),
      s4_handler_.Register({SleepType::kS4, DispatchPhase::kEntry}, OnSleepEntryArmWake),
      s5_handler_.Register({SleepType::kS5, DispatchPhase::kEntry}, OnSleepEntryArmWake),
  };
  for (const Status outcome : outcomes) TRY(outcome);
  return power_button_handler_.Register({DispatchPhase::kEntry}, OnPowerButton);
}

Status ScheduledWake::RegisterS3() {
  TRY(Require<ScheduledWakeEnableProtocol>());
  TRY(check_handler_.Register(kScheduledRecoveryCheckGuid, OnScheduledWakeCheck));
  TRY(s3_handler_.Register({SleepType::kS3, DispatchPhase::kEntry}, OnSleepEntryArmWake));
  armed_box_.Save(kScheduledWakeLockBoxGuid, armed_);
  return Status::kSuccess;
}

Status EFIAPI ScheduledWake::OnSleepEntryArmWake(Handle, const void* context, void*, size_t*) {
  const auto* sleep = static_cast<const SmmSxDispatch2Protocol::Context*>(context);
  const bool alarm_set = !Self().SetAlarm().IsError();
  if (alarm_set && sleep && sleep->type == SleepType::kS3) Self().SetArmed(true);
  return Status::kSuccess;
}

Status EFIAPI ScheduledWake::OnPowerButton(Handle, const void*, void*, size_t*) {
  Ignore(Self().SetAlarm());
  return Status::kSuccess;
}

Status EFIAPI ScheduledWake::OnScheduledWakeCheck(Handle, const void*, void*, size_t*) {
  Self().Check();
  return Status::kSuccess;
}

Status ScheduledWake::SetAlarm() {
  target_ = {};
  armed_ = false;
  const auto* hook = TRY(Require<RtcWakeHookProtocol>());
  const RecoverySchedule schedule = TRY(GetSchedule());
  target_ = TRY(NextScheduledTime(schedule, Now()));
  TRY(SetRtcAlarm(*hook, target_));
  hook->AlarmProgrammed();
  return Status::kSuccess;
}

void ScheduledWake::SetArmed(bool armed) {
  armed_ = armed;
  armed_box_.Update(armed_);
}

void ScheduledWake::Check() {
  if (!armed_) return;
  SetArmed(false);
  const auto* action = Locate<ScheduledWakeActionProtocol>();
  if (!action || target_.year == 0 || Now() < target_) return;

  action->Prepare();
  const Status status = action->Request(ScheduledWakeActionProtocol::kScheduledRecovery, 0);
  if (status != Status::kSuccess) return;
  if (const auto* enable = Locate<ScheduledWakeEnableProtocol>()) enable->Enable(1);
}

}  // namespace qv::tidewake
