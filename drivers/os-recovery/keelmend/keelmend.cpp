#include "drivers/os-recovery/keelmend/keelmend.h"

#include "drivers/os-recovery/keelmend/cold_reset.h"
#include "drivers/os-recovery/keelmend/legacy_recovery.h"
#include "drivers/os-recovery/keelmend/search.h"
#include "lib/driver-support/graphics_modes.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/file.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/variables.h"

namespace qv::keelmend {

Status Keelmend::Start() {
  static constexpr LocalRecoveryProtocol kService{BootLocalRecovery};
  return service_.Install(&kService, ImageHandle());
}

Status Keelmend::BootLocalRecovery() {
  const Status forgotten = ForgetRecoveryFinds();
  // Every legacy boot may come this way, and an error would end each in the shutdown box.
  if (!FindGptRecoveryVolume() && !FindMbrRecoveryDisk()) return Status::kSuccess;
  // A handle that it could not forget might be one that is gone.
  TRY(forgotten);
  SetGraphicsModeLargest();
  return Instance<Keelmend>().BootFoundRecovery();
}

Status Keelmend::BootFoundRecovery() {
  CheckF11ColdReset();

  if (const Handle volume = ReadTrustedVariable(kGptRecoveryHandleVariable)) {
    Ignore(BootLoader(volume, kRecoveryLoaderPath));
    return BootRecoveryBcd(volume);
  }

  const Handle disk = ReadTrustedVariable(kMbrRecoveryHandleVariable);
  if (!disk) return Status::kNotStarted;
  TRY(SetLegacyRecoveryLba(MailboxOperation::kArm));
  return LegacyBootRecoveryDisk(booter_, disk);
}

Status Keelmend::BootRecoveryBcd(Handle volume) {
  TRY(BootLoader(volume, kOsLoaderPath, BytesWithTerminator(u" /RecoveryBCD")));
  return Status::kLoadError;
}

// Success says only that the attempt was made.
Status Keelmend::BootLoader(Handle volume, CText path, Bytes optional_data) {
  const OwnedDevicePath file = TRY(FileDevicePath(volume, path));
  LoadOptionRecord option = TRY(InitLoadOption(kLoadOptionActive, path, file, optional_data));
  booter_.BootOptionWithHooks(option);
  return Status::kSuccess;
}

}  // namespace qv::keelmend
