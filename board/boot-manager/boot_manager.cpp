#include "board/boot-manager/boot_manager.h"

#include "board/boot-manager/boot_options.h"
#include "board/boot-manager/consoles.h"
#include "board/boot-manager/devices.h"
#include "board/boot-manager/platform_start.h"
#include "board/boot-manager/user_actions.h"
#include "lib/driver-support/recovery_messages.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/services.h"
#include "qv/boot_order.h"
#include "qv/fast_boot.h"
#include "qv/physical_presence.h"
#include "qv/setup_front_end.h"

namespace qv::board {

Status BootManager::Start() { return installation_.Install(&table_); }

void BootManager::Entry(BdsArchProtocol*) { Instance<BootManager>().Run(); }

void BootManager::Run() {
  StartProductDrivers();
  recovery_token_ = FetchRecoveryToken().ValueOr({});  // SMM refuses it once it is locked.
  FinishPlatformStart();
  Ignore(ConnectConsoles());
  ShowStartScreen();

  StartRequest request = TakeOsRequest();
  if (request == StartRequest::kNone) request = TryFastPath();
  TakeFullPath(request);
}

StartRequest BootManager::TryFastPath() {
  const auto* fast_boot = Locate<FastBootProtocol>();
  if (!fast_boot || !fast_boot->FastBootIsActive()) return StartRequest::kNone;
  // The time that the disk takes is all the time that a person has to press a key.
  ConnectFirstFixedDisk();
  if (const StartRequest request = ReadRequest(); request != StartRequest::kNone) return request;
  Ignore(InstallMarker<BootOrderTriggerProtocol>());
  MeetTheUser();
  fast_boot->FastBootBootNow();
  return StartRequest::kNone;
}

void BootManager::TakeFullPath(StartRequest request) {
  // The boot-order engine enumerates only while the marker is there.
  Ignore(InstallMarker<FastBootInhibitProtocol>());
  ConnectAllDevices();
  Ignore(InstallMarker<BootOrderTriggerProtocol>());
  if (request == StartRequest::kNone) request = AwaitRequestDuringStartupDelay();
  MeetTheUser();
  AnswerOptionRomRequest();

  for (;;) {
    if (request == StartRequest::kSetup) EnterSetup();
    if (request == StartRequest::kRecovery) StartUserRecovery(recovery_token_);
    BootFromOptions();
    request = AskWhatToDoWithoutBootDevice();
    // Options are made once in a boot, so a device that was plugged in since needs a new one.
    if (request == StartRequest::kContinue) ResetSystem(ResetType::kCold);
  }
}

// Whoever confirms a request of the OS must first have got past the power-on password.
void BootManager::MeetTheUser() {
  if (std::exchange(user_met_, true)) return;
  ClearScreenAndKeys();
  AuthenticateAtPowerOn();
  Ignore(InstallMarker<SetupReadyProtocol>());
  Ignore(InstallMarker<PpiRequestTriggerProtocol>());
}

}  // namespace qv::board
