#include "lib/boot-manager/take_over.h"

#include "lib/boot-manager/devices.h"
#include "lib/boot-manager/file_read.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/path_match.h"
#include "lib/boot-manager/short_form.h"

namespace qv {
namespace {

// The enumerated disk that the path leads into. Only disks count: an HTTP boot path continues the
// same card's PXE path, and the two would displace each other from boot to boot.
std::optional<size_t> FindDiskOf(DevicePath full_path, const LoadOptions& devices) {
  for (size_t i = 0; i < devices.size(); ++i) {
    const DevicePath path = devices[i].file_path;
    const bool is_disk = devices[i].flags.category != 0;
    if (is_disk && path != full_path && DevicePathMatches(path, full_path, MatchNetwork::kNo)) {
      return i;
    }
  }
  return std::nullopt;
}

// Leaves the loader under one of the two numbers, and the disk's option in that number's backup. A
// platform option's number holds its category's place in the stored order, so that one survives.
Status TakeOver(LoadOptionRecord loader, const LoadOptionRecord& disk) {
  OptionNumber spare = *disk.number;
  if (disk.flags.platform_option) {
    std::swap(*loader.number, spare);
    loader.flags = disk.flags;
  }
  loader.flags.device_taken_over = true;
  TRY(BackupBootOption(*disk.number, *loader.number));
  TRY(WriteLoadOption(loader));
  // Should this fail, both options stay, and a later boot finishes the work.
  Ignore(RetireBootOption(spare, *loader.number));
  return Status::kSuccess;
}

// Whether the loader now stands for the device, which then needs no option of its own.
bool ClaimDevice(LoadOptionRecord loader, DevicePath full_path, const LoadOptionRecord& device,
                 const LoadOptions& listed) {
  if (const std::optional<size_t> disk = FindLoadOption(device, listed)) {
    return !TakeOver(std::move(loader), listed[*disk]).IsError();
  }
  return loader.flags.device_taken_over && HasMultiplierPort(full_path);
}

// Takes the enumerated option of the backup's device out of `devices`, if it is there.
bool ClaimDeviceOfBackup(const LoadOptionRecord& backup, LoadOptions& devices) {
  for (size_t i = 0; i < devices.size(); ++i) {
    if (!IsSameDevice(devices[i], backup)) continue;
    devices.Erase(i);
    return true;
  }
  return false;
}

// Gives the number of a loader that is gone back to the option it displaced, or deletes it.
Status WithdrawLoader(LoadOptionRecord& option, LoadOptions& devices) {
  const OptionNumber number = *option.number;
  std::optional<LoadOptionRecord> backup = TRY(ReadBootOptionBackupIfAny(number));
  const bool restore =
      backup && (backup->flags.platform_option || ClaimDeviceOfBackup(*backup, devices));
  const Status withdrawn = restore ? WriteLoadOption(*backup) : DeleteBootOption(number);
  if (withdrawn.IsError()) {
    // The next boot tries again. Until then the disk must not get a second option.
    if (restore) ClaimDeviceOfBackup(*backup, devices);
    return Status::kSuccess;
  }
  Ignore(DeleteBootOptionBackup(number));
  if (restore) option = *std::move(backup);
  return Status::kSuccess;
}

}  // namespace

Result<bool> ReconcileShortFormOption(LoadOptionRecord& option, const LoadOptions& listed,
                                      LoadOptions& devices) {
  // An earlier take-over may have deleted the option since it was listed.
  auto stored = TRY(ReadOptionIfAny(*option.number));
  if (!stored) return false;

  const bool is_short_form = IsHardDriveShortPath(option.file_path);
  const Result<OwnedDevicePath> full_path = is_short_form
                                                ? ExpandHardDriveShortPath(option.file_path)
                                                : OwnedDevicePath::CopyOf(option.file_path);
  // kNotFound when no partition matches the path, or its file system has no such file.
  Status loads = full_path.status();
  if (full_path && is_short_form) loads = ReadFileByDevicePath(*full_path).status();
  if (loads == Status::kOutOfResources) return loads;
  if (loads == Status::kNotFound) {
    TRY(WithdrawLoader(option, devices));
    return true;
  }
  if (loads.IsError()) {
    // Nothing else proves the loader gone: a disk that cannot be read just now may well still hold
    // it. The option stays as it is for this boot, and so does its claim to its disk.
    const std::optional<size_t> disk = full_path ? FindDiskOf(*full_path, devices) : std::nullopt;
    if (disk && stored->flags.device_taken_over) devices.Erase(*disk);
    return true;
  }

  // A loader that loads always stays, even when another one has claimed its disk.
  const std::optional<size_t> disk = FindDiskOf(*full_path, devices);
  if (!disk || !TRY(CheckOptionDevicePresent(*full_path)).present) return is_short_form;
  if (ClaimDevice(*std::move(stored), *full_path, devices[*disk], listed)) devices.Erase(*disk);
  return true;
}

bool HasMultiplierPort(DevicePath path) {
  const std::optional<SataNode> sata = FindSataNode(path);
  return sata && sata->port_multiplier_port != 0;
}

}  // namespace qv
