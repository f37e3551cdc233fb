#include "drivers/os-recovery/revanta/recovery.h"

#include "drivers/os-recovery/revanta/prompts.h"
#include "drivers/os-recovery/revanta/provisioning.h"
#include "lib/driver-support/factory_mode.h"
#include "lib/driver-support/prompt.h"
#include "lib/driver-support/recovery_messages.h"
#include "lib/uefi/dxe/events.h"
#include "lib/uefi/dxe/firmware_volume.h"
#include "qv/boot_devices.h"

namespace qv::revanta {
namespace {

bool MayRecoverAfterBootFailure(const DriverStrings& texts, const QvZorRecord& settings) {
  if (!settings.recover_after_boot_failure || IsPromptBypassed()) return false;
  return !settings.prompt_before_boot_failure_recovery || ConfirmReinstall(texts);
}

// Nothing when the recovery is declined.
std::optional<RecoverySource> ChooseSource(const DriverStrings& texts, RecoveryType type,
                                           const QvZorRecord& settings) {
  const RecoverySource preset =
      settings.recover_from_network ? RecoverySource::kNetwork : RecoverySource::kLocalDrive;
  switch (type) {
    case RecoveryType::kUser:
      return PromptRecoverySource(texts, settings.recover_from_network);
    case RecoveryType::kBootFailure:
      if (!MayRecoverAfterBootFailure(texts, settings)) return std::nullopt;
      return preset;
    case RecoveryType::kApplication:
    case RecoveryType::kRuntimeProtection:
      return preset;
  }
  return std::nullopt;
}

Status BootFromLocalDrive() { return TRY(Require<LocalRecoveryProtocol>())->BootLocalRecovery(); }

Result<RecoveryAgentLaunchProtocol*> PrepareAgent() {
  const Status started = LoadFvImageByGuid(kRecoveryAgentDriverFileGuid);
  if (started.IsError() && started != Status::kAlreadyStarted) return started;
  TRY(TRY(Require<NetworkBootPrepareProtocol>())->Prepare());
  return Require<RecoveryAgentLaunchProtocol>();
}

Status RunAgent(RecoveryAgentLaunchProtocol& launcher) {
  const Provisioning image = TRY(GetProvisioningRecord(ProvisioningKind::kImage));
  const Provisioning agent = TRY(GetProvisioningRecord(ProvisioningKind::kAgent));
  const ProvisioningRecord image_record = image.record();
  const ProvisioningRecord agent_record = agent.record();
  return launcher.Launch(&agent_record, &image_record, &launcher);
}

void AnnounceLaunch(RecoveryType type, RecoverySource source, const RecoveryToken& token) {
  Ignore(SendRecoveryMessage(OsRecoveryFunction::kOsRecoveryLaunch,
                             {.token = token,
                              .type = static_cast<uint8_t>(type),
                              .from_network = source == RecoverySource::kNetwork}));
}

Status LaunchRecovery(RecoveryType type, RecoverySource source, const RecoveryToken& token) {
  // The triggers are notifications, at whose priority neither an agent nor a loader can run.
  const TplScope lowered(Tpl::kApplication);
  if (source == RecoverySource::kLocalDrive) {
    AnnounceLaunch(type, source, token);
    return BootFromLocalDrive();
  }
  auto* launcher = TRY(PrepareAgent());
  AnnounceLaunch(type, source, token);
  return RunAgent(*launcher);
}

}  // namespace

Status Recover(const DriverStrings& texts, RecoveryType type, const RecoveryToken& token) {
  if (IsPromptBypassed()) return Status::kNotFound;
  if (IsFactoryMode()) {
    return type == RecoveryType::kUser ? BootFromLocalDrive() : Status::kNotFound;
  }

  TRY(SendRecoveryMessage(OsRecoveryFunction::kOsRecoveryBegin, {.token = token}));
  const QvZorRecord settings = TRY(GetVariableAlloc(kQvZorVariable));
  if (!settings.recovery_enabled) return Status::kSuccess;
  const std::optional<RecoverySource> source = ChooseSource(texts, type, settings);
  if (!source) return Status::kAborted;

  const Status status = LaunchRecovery(type, *source, token);
  // An application's request gets the retry screen at the next start instead.
  if (status.IsError() && type != RecoveryType::kApplication) ShowRecoveryFailure(texts, type);
  return status;
}

}  // namespace qv::revanta
