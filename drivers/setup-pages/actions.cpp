#include "drivers/setup-pages/actions.h"

#include "drivers/setup-pages/passwords.h"
#include "lib/driver-support/cmos.h"
#include "lib/driver-support/graphics_modes.h"
#include "lib/ifr/browser_data.h"
#include "lib/uefi/dxe/console.h"
#include "lib/uefi/dxe/firmware_volume.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/protocols.h"
#include "qv/settings.h"
#include "qv/setup_front_end.h"

namespace qv::setup_pages {
namespace {

void SwitchInBrowser(const Variable<Boolean>& setting, bool on) {
  if (ifr::GetBrowserData(setting)) Ignore(ifr::SetBrowserData(setting, on));
}

}  // namespace

Status OnSystemDiagnostics(Session&, QuestionId) {
  SetGraphicsModeLargest();
  ClearScreen();
  Ignore(LoadFvImageByGuid(kDiagnosticsAppFileGuid));
  SetGraphicsMode1024x768();
  ClearScreen();
  return Status::kSuccess;
}

Status OnFirmwareUpdateLocal(Session&, QuestionId) {
  return TRY(Require<FirmwareUpdateLocalProtocol>())->UpdateFromLocalMedia();
}

Status OnIgnoreChangesAndExit(Session&, QuestionId) {
  FinishPasswordChanges(false);
  ResetSystem(ResetType::kCold);
}

Status OnSaveChangesAndExit(Session&, QuestionId) {
  const auto* front_end = Locate<SetupSubmitProtocol>();
  if (front_end && front_end->SaveChangesAndExit()) ResetSystem(ResetType::kCold);
  return Status::kSuccess;
}

Status OnOptionRomManagement(Session&, QuestionId) {
  const auto* front_end = Locate<SetupSubmitProtocol>();
  if (!front_end || !front_end->LeaveForOptionRomManagement()) return Status::kSuccess;
  CmosWriteItem(CmosItem::kStartRequest, kOptionRomManagementRequest);
  CmosWriteItem(CmosItem::kStartRequestDetail, 0);
  CmosWriteItem(CmosItem::kSecondStartRequest, 0);
  ResetSystem(ResetType::kCold);
}

// Other option ROMs mean other boot options, so the next start must look for them.
Status OnOptionRomLaunchPolicy(Session&, QuestionId) {
  SetFastPathBit(false);
  return Status::kSuccess;
}

Status OnFastBootChanged(Session&, QuestionId) {
  SetFastPathBit(TRY(ifr::GetBrowserData(kBootOptionsVariable)).fast_boot == kSettingOn);
  return Status::kSuccess;
}

// With nothing to wake for, the machine may as well switch everything off.
Status OnWakeOnLanChanged(Session&, QuestionId) {
  if (TRY(ifr::GetBrowserData(kDeviceOptionsVariable)).wake_on_lan == WakeOnLan::kDisabled) {
    SwitchInBrowser(kS5MaxPowerSavingsVariable, true);
    SwitchInBrowser(kPowerOnFromKeyboardVariable, false);
  }
  return Status::kSuccess;
}

}  // namespace qv::setup_pages
