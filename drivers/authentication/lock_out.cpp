#include "drivers/authentication/lock_out.h"

#include "drivers/authentication/texts.h"
#include "lib/driver-support/prompt.h"
#include "lib/uefi/hardware.h"
#include "lib/uefi/protocols.h"
#include "qv/authentication.h"
#include "qv/boot_devices.h"

namespace qv::authentication {
namespace {

void DrawLockOutBox(const DriverStrings& texts) {
  const auto* dialog = Locate<MessageDialogProtocol>();
  if (!dialog) return;
  const Result<PoolText> title = texts.GetPackageString(strings::kAuthenticationFailed);
  DialogLines lines;
  AddLine(lines, texts.GetPackageString(strings::kSystemLocked));
  AddLine(lines, texts.GetPackageString(strings::kPressPowerButton));
  Ignore(dialog->DrawBox(TextOrNull(title), nullptr, lines.list(), nullptr));
}

}  // namespace

void LockSystem(const DriverStrings& texts) {
  Ignore(SignalNamedEvent<SystemLockedNotifyProtocol>());
  SetPromptFlag(true);
  DrawLockOutBox(texts);
  if (const auto* platform = Locate<PlatformBootListProtocol>()) platform->OnSystemLocked(0);
  HaltForever();
}

}  // namespace qv::authentication
