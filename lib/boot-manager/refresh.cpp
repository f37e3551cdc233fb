#include "lib/boot-manager/refresh.h"

#include <bit>

#include "lib/boot-manager/devices.h"
#include "lib/boot-manager/enumerate.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/path_match.h"
#include "lib/boot-manager/platform_list.h"
#include "lib/boot-manager/short_form.h"
#include "lib/boot-manager/stored_order.h"
#include "lib/boot-manager/take_over.h"
#include "lib/uefi/protocols.h"
#include "qv/boot_order.h"
#include "qv/fast_boot.h"

// Throughout, `devices` are the enumerated options and `listed` the options of BootOrder.
namespace qv {
namespace {

// The option's variable stays behind, until its number is used again. Its backup goes: only a
// number in BootOrder has its backup read.
void Unlist(const LoadOptionRecord& option) {
  Ignore(DeleteFromOrderVariable(OptionType::kBoot, *option.number));
  Ignore(DeleteBootOptionBackup(*option.number));
}

// The option leads into a device that is there, as an OS's loader on a USB stick does.
bool LeadsIntoAny(const LoadOptionRecord& option, const LoadOptions& devices) {
  return std::ranges::any_of(devices, [&](const LoadOptionRecord& device) {
    return DevicePathMatches(device.file_path, option.file_path, MatchNetwork::kNo);
  });
}

bool IsEnumerated(const LoadOptionRecord& option, const LoadOptions& devices) {
  return std::ranges::any_of(
      devices, [&](const LoadOptionRecord& device) { return IsSameDevice(option, device); });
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
  // One that an OS has rewritten equals no enumerated option, but stays while its device is there.
  if (!HasBootOptionBackup(number) || LeadsIntoAny(option, devices)) return;
  if (has_node) return Ignore(RestoreBootOption(number));
  Unlist(option);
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

// The same device's option under another number, made by this firmware while the original could
// not be read. An OS's copy of an option is never one. A plain one is a copy beside an option that
// a category holds, whatever its flags and state, and behind one alike in every byte; one that a
// category holds is a copy behind one that the same category holds.
bool IsCopyOf(const LoadOptionRecord& copy, const LoadOptionRecord& option) {
  if (copy.number == option.number || !copy.flags.stand_in || copy.flags.platform_created ||
      !IsSameOption(copy, option) || !IsBufferEqual(copy.further_paths, option.further_paths)) {
    return false;
  }
  const bool is_earlier = &option < &copy;
  if (copy.flags.platform_option) {
    return is_earlier && IsAdoptedOption(option) &&
           option.flags.platform_key == copy.flags.platform_key;
  }
  OptionFlags original_flags = copy.flags;
  original_flags.stand_in = false;
  return option.flags.platform_option ||
         (is_earlier && option.attributes == copy.attributes &&
          std::bit_cast<uint32_t>(option.flags) == std::bit_cast<uint32_t>(original_flags));
}

// While an option cannot be read, its device looks new and gets an option of its own, which a
// category may take over as well. Once both can be read, that copy goes, and with it the backup of
// the category's option that it replaced. Once nothing is unreadable, an option that copies none is
// one of its own.
void DropCopies(LoadOptions& listed, bool is_any_unreadable) {
  for (size_t i = 0; i < listed.size(); ++i) {
    LoadOptionRecord& copy = listed[i];
    const auto* original =
        std::ranges::find_if(listed, [&](const auto& option) { return IsCopyOf(copy, option); });
    if (original == listed.end()) {
      if (copy.flags.stand_in && !is_any_unreadable) {
        copy.flags.stand_in = false;
        Ignore(WriteLoadOption(copy));
      }
      continue;
    }
    // Should this fail, the next boot tries again.
    if (RetireBootOption(*copy.number, *original->number).IsError()) continue;
    if (copy.IsLegacy()) RemoveFromStoredOrder(OptionKind::kLegacy, *copy.number);
    listed.Erase(i--);
  }
}

Status MarkAsAutoCreated(LoadOptions& devices) {
  for (LoadOptionRecord& device : devices) {
    device.optional_data = TRY(PoolBytes::CopyOf(kAutoCreatedOptionGuid.bytes));
  }
  return Status::kSuccess;
}

Status ReconcileOption(LoadOptionRecord& option, const LoadOptions& listed, LoadOptions& devices,
                       DisksGivenBack& given_back) {
  // Legacy options, those of USB devices too, are the legacy refresh's: no enumerated one is like
  // them.
  if (option.IsLegacy() || IsDescriptionExcluded(option)) return Status::kSuccess;

  if (HasUsbNode(option.file_path) && !option.flags.platform_option) {
    // Only a stick that has gone takes its options along.
    if (!TRY(CheckOptionDevicePresent(option.file_path)).present) Unlist(option);
  } else if (IsHardDriveShortPath(option.file_path) || IsAutoCreated(option)) {
    const bool settled = TRY(ReconcileShortFormOption(option, listed, devices, given_back));
    if (settled || option.flags.platform_option) return Status::kSuccess;
    if (!FindLoadOption(option, devices)) Unlist(option);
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

Status AddNewDevices(LoadOptions& devices, const LoadOptions& listed, bool is_any_unreadable) {
  const PoolVector<OwnedDevicePath> loaders = TRY(TakenOverPaths(listed));
  for (LoadOptionRecord& device : devices) {
    const bool covered = std::ranges::any_of(loaders, [&](DevicePath loader) {
      return DevicePathMatches(device.file_path, loader, MatchNetwork::kNo);
    });
    if (covered || FindLoadOption(device, listed)) continue;
    // It may be the device of an option that cannot be read just now. That option is kept, and
    // this one goes once it can be read again.
    device.flags.stand_in = is_any_unreadable;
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
  const Status swept = DeleteBackupsOfUnlisted(TRY(ReadOrderVariable(OptionType::kBoot)));
  if (swept == Status::kOutOfResources) return swept;
  LoadOptions& options = listed.readable;
  const bool is_any_unreadable = !listed.unreadable.empty();
  DropCopies(options, is_any_unreadable);
  for (LoadOptionRecord& option : options) TRY(RecallTakeOver(option));
  DisksGivenBack given_back;
  for (LoadOptionRecord& option : options) {
    TRY(ReconcileOption(option, options, devices, given_back));
  }
  TRY(ClaimDisksGivenBack(given_back, options, devices));

  for (const LoadOptionRecord& device : devices) TRY(UpdateDescription(device, options));

  // Only disks have left the list so far, and the Load File devices come last.
  devices.Truncate(devices.size() - enumerated.unsettled);
  TRY(ClaimDevicesOfUnreadable(listed.unreadable, devices));
  return AddNewDevices(devices, options, is_any_unreadable);
}

}  // namespace

Status RefreshAllBootOptions(Status (*legacy_refresh)()) {
  if (!IsInstalled<FastBootInhibitProtocol>()) return Status::kSuccess;
  TRY(RefreshUefiOptions());
  if (legacy_refresh) TRY(Succeeded(legacy_refresh()));
  return Status::kSuccess;
}

}  // namespace qv
