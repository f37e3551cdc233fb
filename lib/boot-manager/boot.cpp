#include "lib/boot-manager/boot.h"

#include "lib/boot-manager/connect.h"
#include "lib/boot-manager/encrypted_disk.h"
#include "lib/boot-manager/fast_path.h"
#include "lib/boot-manager/memory_types.h"
#include "lib/boot-manager/option_image.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/recovery_token.h"
#include "lib/boot-manager/secure_boot_notice.h"
#include "lib/driver-support/prompt.h"
#include "lib/uefi/dxe/console.h"
#include "lib/uefi/dxe/device_path.h"
#include "lib/uefi/dxe/events.h"
#include "lib/uefi/dxe/images.h"
#include "lib/uefi/dxe/pcd.h"
#include "lib/uefi/variables.h"
#include "qv/boot_devices.h"
#include "qv/platform.h"
#include "uefi/firmware_volume.h"
#include "uefi/graphics.h"

namespace qv {
namespace {

constexpr size_t kWatchdogSeconds = 300;

void SetWatchdog(size_t seconds) {
  Ignore(BootServices().SetWatchdogTimer(seconds, 0, 0, nullptr));
}

// Whatever the image drew, the logo is no longer on the screen.
void ForgetBootLogo() {
  if (auto* logo = Locate<BootLogoProtocol>()) Ignore(logo->SetBootLogo(logo, nullptr, 0, 0, 0, 0));
}

// BootCurrent must name a variable, so an option that is stored nowhere is stored now.
Result<OptionNumber> EnsureStored(LoadOptionRecord& option) {
  if (const std::optional<OptionNumber> stored = TRY(FindOptionNumber(option))) return *stored;
  const OptionNumber number = TRY(FindFreeOptionNumber(OptionType::kBoot));
  const std::optional<OptionNumber> own_number = std::exchange(option.number, number);
  const Status written = WriteLoadOption(option);
  option.number = own_number;
  TRY(written);
  return number;
}

// The loader of an encrypted disk may stop to ask for a key. For as long as it runs, the factory's
// equipment is told that the machine waits; and the fast path owes it the USB keyboards and sticks.
class EncryptedDiskScope {
 public:
  explicit EncryptedDiskScope(const LoadOptionRecord& option) {
    if (!IsFveBootOption(option)) return;
    if (IsFactoryDialogMode()) {
      earlier_state_ = CurrentSystemState();
      NotifySystemState(SystemState::kWaitingForUser);
    }
    const size_t usb_connected = ThisPlatform().tokens.usb_connected;
    if (IsFastBootPath() && !GetPcd<bool>(usb_connected) &&
        ConnectAllUsbHosts() == Status::kSuccess) {
      Ignore(SetPcd<bool>(usb_connected, true));
    }
  }
  EncryptedDiskScope(const EncryptedDiskScope&) = delete;
  EncryptedDiskScope& operator=(const EncryptedDiskScope&) = delete;
  ~EncryptedDiskScope() {
    if (earlier_state_) NotifySystemState(*earlier_state_);
  }

 private:
  std::optional<SystemState> earlier_state_;
};

// The tag of an option that this firmware made is meant for a later refresh alone. A loader takes
// any load options for its arguments: a kernel, for one, in place of the command line it was built
// with.
Bytes ImageLoadOptions(const LoadOptionRecord& option) {
  if (IsAutoCreated(option)) return {};
  return option.optional_data;
}

}  // namespace

void OptionBooter::BootOptionWithHooks(LoadOptionRecord& option) {
  if (IsNetworkBootOption(option)) {
    if (const auto* network = Locate<NetworkBootPrepareProtocol>()) Ignore(network->Prepare());
    ClearScreen();
  }
  BootLoadOption(option);
  ClearScreen();
}

void OptionBooter::BootLoadOption(LoadOptionRecord& option) { option.boot_status = Boot(option); }

Status OptionBooter::Boot(LoadOptionRecord& option) {
  if (option.file_path.empty()) return Status::kInvalidParameter;
  if (!IsOptionEligible(option, order_records_.LoadOrderRecords())) return Status::kUnsupported;
  AnnounceBoot(option, TRY(EnsureStored(option)));
  const bool is_bbs_path = option.file_path.view().first().type() == NodeType::kBbs;
  return is_bbs_path ? BootLegacyOption(option) : BootUefiOption(option);
}

void OptionBooter::AnnounceBoot(const LoadOptionRecord& option, OptionNumber number) const {
  if (option.boot_next_mark) Ignore(DeleteVariable(kBootNextVariable));
  Ignore(reporter_.SetVariableAndReport(kBootCurrentVariable.name, kBootCurrentVariable.vendor,
                                        kBootCurrentVariable.attributes, BytesOf(number)));

  // An application in the flash is still part of the firmware.
  if (LocateDevicePath<FirmwareVolume2Protocol>(option.file_path)) return;
  reporter_.Report(kProgressCode, StatusCodeValue::kReadyToBoot);
  if (System().header.revision >= kUefiRevision2) {
    Ignore(SignalEventGroup(kReadyToBootEventGroupGuid));
  }
}

Status OptionBooter::BootLegacyOption(const LoadOptionRecord& option) {
  UpdateMemoryTypesFor(option);
  const EncryptedDiskScope encrypted_disk(option);
  if (!legacy_boot_ || !option.IsLegacy()) return Status::kUnsupported;
  return legacy_boot_(option, order_records_);
}

Status OptionBooter::BootUefiOption(LoadOptionRecord& option) {
  const Result<Handle> image = LoadOptionImage(option.file_path);
  if (!image) {
    reporter_.Report(kMinorErrorCode, StatusCodeValue::kBootOptionLoadError);
    return image.status();
  }
  UpdateMemoryTypesFor(option);

  const Status status = StartOptionImage(*image, option);
  if (status.IsError()) reporter_.Report(kMinorErrorCode, StatusCodeValue::kBootOptionFailed);
  SetWatchdog(0);
  ForgetBootLogo();
  Ignore(DeleteVariable(kBootCurrentVariable));
  return status;
}

Result<Handle> OptionBooter::LoadOptionImage(DevicePath path) const {
  const Result<OptionImage> file = GetLoadOptionBuffer(path);
  if (!file) return Status::kNotFound;

  reporter_.Report(kProgressCode, StatusCodeValue::kOsLoaderLoad);
  const Result<Handle> image = LoadImage(/*boot_policy=*/true, file->path, file->bytes);
  if (image.status() == Status::kSecurityViolation) ShowSecureBootFailure(module_);
  return image;
}

// An application uses memory in its own way, which says nothing about the next boot of an OS.
void OptionBooter::UpdateMemoryTypesFor(const LoadOptionRecord& option) const {
  if ((option.attributes & kLoadOptionCategoryMask) == 0 &&
      GetPcd<bool>(ThisPlatform().tokens.update_memory_types)) {
    UpdateMemoryTypeInformation(reporter_);
  }
}

Status OptionBooter::StartOptionImage(Handle image, LoadOptionRecord& option) {
  const EncryptedDiskScope encrypted_disk(option);
  if (auto* loaded = ProtocolOn<LoadedImageProtocol>(image)) {
    const Bytes options = ImageLoadOptions(option);
    loaded->load_options = options.empty() ? nullptr : options.data();
    loaded->load_options_size = static_cast<uint32_t>(options.size());
    // No driver that boots options is given the real token.
    AppendRecoveryToken(*loaded, RecoveryToken{}, recovery_options_);
    loaded->parent_handle = nullptr;
  }

  SetWatchdog(kWatchdogSeconds);
  reporter_.Report(kProgressCode, StatusCodeValue::kOsLoaderStart);
  size_t exit_data_size = 0;
  char16_t* exit_data = nullptr;
  const Status status = BootServices().StartImage(image, &exit_data_size, &exit_data);
  option.exit_data = PoolBytes::Adopt(reinterpret_cast<uint8_t*>(exit_data), exit_data_size);
  return status;
}

}  // namespace qv
