#include "lib/boot-manager/refresh.h"

#include <bit>

#include "lib/boot-manager/enumerate.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/path_match.h"
#include "lib/boot-manager/platform_list.h"
#include "lib/boot-manager/short_form.h"
#include "lib/boot-manager/take_over.h"
#include "lib/uefi/protocols.h"
#include "qv/boot_order.h"
#include "qv/fast_boot.h"

// Throughout, `devices` are the enumerated options and `listed` the options of BootOrder.
namespace qv {
namespace {

// The option's variable stays behind, until its number is used again.
void Unlist(const LoadOptionRecord& option) {
  Ignore(DeleteFromOrderVariable(OptionType::kBoot, *option.number));
}

bool IsEnumerated(const LoadOptionRecord& option, const LoadOptions& devices) {
  return std::any_of(devices.begin(), devices.end(),
                     [&](const LoadOptionRecord& device) { return IsSameDevice(option, device); });
}

// An adopted option whose device is gone gives way to the node option that it replaced.
void DropIfStale(const LoadOptionRecord& option, const LoadOptions& devices) {
  const OptionNumber number = *option.number;
  const bool has_node = HasOwnOptionNode(OptionKind::kUefi, option.flags.platform_key);
  if (option.flags.platform_created) {
    if (!has_node) Unlist(option);
    return;
  }
  if (IsEnumerated(option, devices)) return;
  if (!option.IsActive()) return Unlist(option);
  if (!HasBootOptionBackup(number)) return;
  if (has_node) return Ignore(RestoreBootOption(number));
  Unlist(option);
  Ignore(DeleteBootOptionBackup(number));
}

Status DropStalePlatformOptions(const LoadOptions& devices) {
  const OptionOrder order = TRY(ReadOrderVariable(OptionType::kBoot));
  for (const OptionNumber number : order) {
    const auto option = TRY(ReadOptionIfReadable(number));
    if (!option || option->IsLegacy() || !option->flags.platform_option) continue;
    // A loader never looks like an enumerated device; whether it is gone is found out later.
    if (!IsLoaderOption(*option)) DropIfStale(*option, devices);
  }
  return Status::kSuccess;
}

// Alike in every byte of their variables.
bool AreTwins(const LoadOptionRecord& a, const LoadOptionRecord& b) {
  return IsSameOption(a, b) && a.attributes == b.attributes &&
         IsBufferEqual(a.further_paths, b.further_paths) &&
         std::bit_cast<uint32_t>(a.flags) == std::bit_cast<uint32_t>(b.flags);
}

// Made by this firmware for a device of its own, and by nobody else.
bool IsDeviceOption(const LoadOptionRecord& option) {
  return !option.flags.platform_option && (IsAutoCreated(option) || option.IsLegacy());
}

// While an option cannot be read, its device looks new and gets a second one. Once both can be
// read, the later one in BootOrder goes.
void DropTwins(LoadOptions& listed) {
  for (size_t i = 0; i < listed.size();) {
    const auto earlier = std::find_if(listed.begin(), listed.begin() + i, [&](const auto& option) {
      return option.number != listed[i].number && AreTwins(option, listed[i]);
    });
    if (IsDeviceOption(listed[i]) && earlier != listed.begin() + i) {
      Ignore(RetireBootOption(*listed[i].number, *earlier->number));
      listed.Erase(i);
    } else {
      ++i;
    }
  }
}

Status MarkAsAutoCreated(LoadOptions& devices) {
  for (LoadOptionRecord& device : devices) {
    device.optional_data = TRY(PoolBytes::CopyOf(kAutoCreatedOptionGuid.bytes));
  }
  return Status::kSuccess;
}

Status ReconcileOption(LoadOptionRecord& option, const LoadOptions& listed, LoadOptions& devices) {
  // Legacy options, those of USB devices too, are the legacy refresh's: no enumerated one is like
  // them.
  if (option.IsLegacy() || IsDescriptionExcluded(option)) return Status::kSuccess;

  if (HasUsbNode(option.file_path) && !option.flags.platform_option) {
    if (!FindLoadOption(option, devices)) Unlist(option);
  } else if (IsHardDriveShortPath(option.file_path) || IsAutoCreated(option)) {
    const bool settled = TRY(ReconcileShortFormOption(option, listed, devices));
    if (settled || option.flags.platform_option) return Status::kSuccess;
    if (!FindLoadOption(option, devices, MatchAttributes::kYes)) Unlist(option);
  }
  return Status::kSuccess;
}

bool IsRenamed(const LoadOptionRecord& option, const LoadOptionRecord& device) {
  return IsAdoptedOption(option) && option.flags.category == device.flags.category &&
         option.description.view() != device.description.view() &&
         option.file_path.view() == device.file_path.view() &&
         IsBufferEqual(option.optional_data, device.optional_data) &&
         !IsDescriptionExcluded(option);
}

// A platform option keeps its number when its device reports another name.
Status UpdateDescription(const LoadOptionRecord& device, LoadOptions& listed) {
  for (LoadOptionRecord& option : listed) {
    if (!IsRenamed(option, device)) continue;
    option.description = TRY(PoolText::CopyOf(device.description));
    Ignore(WriteLoadOption(option));
    break;
  }
  return Status::kSuccess;
}

// The full paths of the loaders that stand for their disks.
Result<PoolVector<OwnedDevicePath>> TakenOverPaths(const LoadOptions& listed) {
  PoolVector<OwnedDevicePath> paths;
  for (const LoadOptionRecord& option : listed) {
    if (!option.flags.device_taken_over || !BootOptionExists(*option.number)) continue;
    auto path = TRY(IfAvailable(ExpandHardDrivePathFromCache(option.file_path)));
    if (path && !HasMultiplierPort(*path)) TRY(paths.Append(*std::move(path)));
  }
  return paths;
}

Status AddNewDevices(LoadOptions& devices, const LoadOptions& listed) {
  const PoolVector<OwnedDevicePath> loaders = TRY(TakenOverPaths(listed));
  for (LoadOptionRecord& device : devices) {
    const bool covered = std::any_of(loaders.begin(), loaders.end(), [&](DevicePath loader) {
      return DevicePathMatches(device.file_path, loader, MatchNetwork::kNo);
    });
    if (covered || FindLoadOption(device, listed, MatchAttributes::kYes)) continue;
    // It may be the device of an option that cannot be read just now. Once that can be read
    // again, the two are twins.
    Ignore(AddLoadOption(device));
  }
  return Status::kSuccess;
}

// An option that cannot be read is passed over: it stays as it is, and listed.
Status RefreshUefiOptions() {
  BootDevices enumerated = TRY(EnumerateBootOptions());
  LoadOptions& devices = enumerated.options;
  TRY(MarkAsAutoCreated(devices));
  TRY(DropStalePlatformOptions(devices));

  ListedOptions listed = TRY(ReadListedOptions());
  LoadOptions& options = listed.readable;
  DropTwins(options);
  for (LoadOptionRecord& option : options) TRY(ReconcileOption(option, options, devices));

  // The second device of a category has an option that is not active. It must still be recognised.
  for (LoadOptionRecord& option : options) {
    if (option.flags.platform_option) option.attributes = kLoadOptionActive;
  }
  for (const LoadOptionRecord& device : devices) TRY(UpdateDescription(device, options));

  TRY(ClaimDevicesOfUnreadable(listed.unreadable, devices));
  // Nothing but the disks above takes a device out, and the Load File devices come last.
  devices.Truncate(devices.size() - enumerated.unsettled);
  return AddNewDevices(devices, options);
}

}  // namespace

Status RefreshAllBootOptions(Status (*legacy_refresh)()) {
  if (!IsInstalled<FastBootInhibitProtocol>()) return Status::kSuccess;
  TRY(RefreshUefiOptions());
  if (legacy_refresh) TRY(Succeeded(legacy_refresh()));
  return Status::kSuccess;
}

}  // namespace qv
