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

// A loader that stands for a category's disk holds the category's flags too.
void MarkAsTakenOver(LoadOptionRecord& loader, OptionFlags disk) {
  if (disk.platform_option) loader.flags = disk;
  loader.flags.device_taken_over = true;
}

// Leaves the loader under one of the two numbers, and the disk's option in that number's backup. A
// platform option's number holds its category's place in the stored order, so that one survives.
Status TakeOver(LoadOptionRecord loader, const LoadOptionRecord& disk) {
  OptionNumber spare = *disk.number;
  if (disk.flags.platform_option) std::swap(*loader.number, spare);
  MarkAsTakenOver(loader, disk.flags);
  TRY(BackupBootOption(*disk.number, *loader.number));
  TRY(WriteLoadOption(loader));
  // Should this fail, both options stay, and a later boot finishes the work.
  Ignore(RetireBootOption(spare, *loader.number));
  return Status::kSuccess;
}

// A disk without an option, as when an OS has deleted it, is taken over at once rather than given
// an option that the next boot would take over. The backup holds the option that it would have had.
Status TakeOverUnlisted(LoadOptionRecord loader, const LoadOptionRecord& device) {
  MarkAsTakenOver(loader, device.flags);
  TRY(WriteBootOptionBackup(device, *loader.number));
  return WriteLoadOption(loader);
}

// Some other loader of `listed` stands for the device.
Result<bool> IsStoodFor(const LoadOptionRecord& device, const LoadOptionRecord& loader,
                        const LoadOptions& listed) {
  for (const LoadOptionRecord& option : listed) {
    if (!option.flags.device_taken_over || option.number == loader.number ||
        !BootOptionExists(*option.number)) {
      continue;
    }
    const auto path = TRY(IfAvailable(ExpandHardDrivePathFromCache(option.file_path)));
    if (path && DevicePathMatches(device.file_path, *path, MatchNetwork::kNo)) return true;
  }
  return false;
}

// Whether the loader now stands for the device, which then needs no option of its own. One that
// took it over goes on standing for it by the path that has just been found for it, whether or not
// the partition cache can tell.
Result<bool> ClaimDevice(LoadOptionRecord loader, const LoadOptionRecord& device,
                         const LoadOptions& listed, OptionOrder& waiting) {
  const std::optional<size_t> disk = FindLoadOption(device, listed);
  // A category's spare is switched off, and takes the place of none that stands for the device.
  const bool is_spare = disk && !listed[*disk].IsActive() && listed[*disk].flags.platform_option;
  const bool is_stood_for = TRY(IsStoodFor(device, loader, listed));
  if (disk && !(is_spare && (loader.flags.device_taken_over || is_stood_for))) {
    return !TakeOver(std::move(loader), listed[*disk]).IsError();
  }
  if (loader.flags.device_taken_over) return true;
  if (is_stood_for) {
    TRY(waiting.Append(*loader.number));
    return false;
  }
  return !TakeOverUnlisted(std::move(loader), device).IsError();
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

// Gives the number of a loader that is gone back to the option it displaced, which then joins
// `given_back`, or deletes it. False when the backup cannot be read just now: it may well hold that
// option, and the loader stays until it can be put back.
Result<bool> WithdrawLoader(LoadOptionRecord& option, LoadOptions& devices,
                            OptionOrder& given_back) {
  const OptionNumber number = *option.number;
  Result<std::optional<LoadOptionRecord>> read = ReadBootOptionBackupIfAny(number);
  if (read.status() == Status::kOutOfResources) return read.status();
  if (read.IsError()) return false;
  std::optional<LoadOptionRecord> backup = *std::move(read);
  const bool restore =
      backup && (backup->flags.platform_option || ClaimDeviceOfBackup(*backup, devices));
  const Status withdrawn = restore ? WriteLoadOption(*backup) : DeleteBootOption(number);
  if (withdrawn.IsError()) {
    // The next boot tries again. Until then the disk must not get a second option.
    if (restore) ClaimDeviceOfBackup(*backup, devices);
    return true;
  }
  Ignore(DeleteBootOptionBackup(number));
  if (restore) {
    option = *std::move(backup);
    TRY(given_back.Append(number));
  }
  return true;
}

// For this boot, the option stays as it is, and so does its claim to its disk.
void KeepAsItIs(const LoadOptionRecord& stored, const Result<OwnedDevicePath>& full_path,
                LoadOptions& devices) {
  const std::optional<size_t> disk = full_path ? FindDiskOf(*full_path, devices) : std::nullopt;
  if (disk && stored.flags.device_taken_over) devices.Erase(*disk);
}

// A loader that stood for the disk may be gone without giving its option back, as when the disk
// now reports another name. The waiting loader takes over the disk at once, rather than let it
// have an option that the next boot would take over.
Status ClaimDiskWithoutOption(LoadOptionRecord loader, DevicePath full_path,
                              const LoadOptions& listed, LoadOptions& devices) {
  const std::optional<size_t> disk = FindDiskOf(full_path, devices);
  if (!disk || FindLoadOption(devices[*disk], listed) ||
      TRY(IsStoodFor(devices[*disk], loader, listed)) ||
      TakeOverUnlisted(std::move(loader), devices[*disk]).IsError()) {
    return Status::kSuccess;
  }
  devices.Erase(*disk);
  return Status::kSuccess;
}

}  // namespace

Status RecallTakeOver(LoadOptionRecord& option) {
  if (!HasNoFlags(option) || !IsHardDriveShortPath(option.file_path)) {
    return Status::kSuccess;
  }
  const auto backup = TRY(IfAvailable(ReadBootOptionBackup(*option.number)));
  if (!backup) return Status::kSuccess;
  const auto full_path = TRY(IfAvailable(ExpandHardDriveShortPath(option.file_path)));
  if (!full_path && !backup->flags.platform_created) return Status::kSuccess;
  // The number may be one that the OS has deleted and used again, and the backup another option's,
  // which must not come back when this one goes: a category's placeholder, which no loader leaves
  // in its backup, or an option of another device.
  if (backup->flags.platform_created ||
      !DevicePathMatches(backup->file_path, *full_path, MatchNetwork::kNo)) {
    Ignore(DeleteBootOptionBackup(*option.number));
    return Status::kSuccess;
  }
  MarkAsTakenOver(option, backup->flags);
  Ignore(WriteLoadOption(option));
  return Status::kSuccess;
}

Result<bool> ReconcileShortFormOption(LoadOptionRecord& option, const LoadOptions& listed,
                                      LoadOptions& devices, DisksGivenBack& given_back) {
  // An earlier take-over may have deleted the option since it was listed. One that cannot be read
  // just now is left as it is.
  Result<std::optional<LoadOptionRecord>> read = ReadOptionIfAny(*option.number);
  if (read.status() == Status::kOutOfResources) return read.status();
  if (read.IsError()) return true;
  std::optional<LoadOptionRecord> stored = *std::move(read);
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
    if (!TRY(WithdrawLoader(option, devices, given_back.disks))) {
      KeepAsItIs(*stored, full_path, devices);
    }
    return true;
  }
  if (loads.IsError()) {
    // Nothing else proves the loader gone: a disk that cannot be read just now may well still hold
    // it.
    KeepAsItIs(*stored, full_path, devices);
    return true;
  }

  // A loader that loads always stays, even when another one has claimed its disk.
  const std::optional<size_t> disk = FindDiskOf(*full_path, devices);
  // The disk may have been given back to its own option earlier in this pass.
  if (!disk && !stored->flags.device_taken_over) TRY(given_back.waiting.Append(*option.number));
  if (!disk || !TRY(CheckOptionDevicePresent(*full_path)).present) return is_short_form;
  if (TRY(ClaimDevice(*std::move(stored), devices[*disk], listed, given_back.waiting))) {
    devices.Erase(*disk);
  }
  return true;
}

Status ClaimDisksGivenBack(const DisksGivenBack& given_back, const LoadOptions& listed,
                           LoadOptions& devices) {
  for (const OptionNumber number : given_back.waiting) {
    std::optional<LoadOptionRecord> loader = TRY(IfAvailable(ReadBootOptionByNumber(number)));
    if (!loader || loader->flags.device_taken_over) continue;
    const auto full_path = TRY(IfAvailable(ExpandHardDrivePathFromCache(loader->file_path)));
    if (!full_path) continue;
    // Only an option that was given back: another one of the disk's, such as one that carries the
    // OS's arguments or the placeholder of its category, stood beside the loader that has gone.
    const auto* disk = std::ranges::find_if(listed, [&](const LoadOptionRecord& option) {
      return std::ranges::find(given_back.disks, *option.number) != given_back.disks.end() &&
             !IsLoaderOption(option) && option.flags.category != 0 &&
             DevicePathMatches(option.file_path, *full_path, MatchNetwork::kNo);
    });
    if (disk == listed.end()) {
      TRY(ClaimDiskWithoutOption(std::move(*loader), *full_path, listed, devices));
      continue;
    }
    // Nothing is given back while a loader still stands for the disk, switched off as well.
    if (TRY(IsStoodFor(*disk, *loader, listed))) continue;
    // The disk's number must still hold the disk's option: a loader that BootOrder lists behind
    // the one that has gone may have taken it over in this pass, and a second take-over would push
    // that loader into the backup and out of BootOrder.
    const auto now = TRY(IfAvailable(ReadBootOptionByNumber(*disk->number)));
    if (!now || IsLoaderOption(*now) || TakeOver(*std::move(loader), *disk).IsError()) continue;
    // By its path: the disk may report another name by now, and must not be renamed over the
    // loader.
    for (size_t i = 0; i < devices.size(); ++i) {
      if (devices[i].file_path.view() == disk->file_path.view()) devices.Erase(i--);
    }
  }
  return Status::kSuccess;
}

Status ClaimDevicesOfUnreadable(std::span<const OptionNumber> unreadable, LoadOptions& devices) {
  for (const OptionNumber number : unreadable) {
    const std::optional<LoadOptionRecord> backup = TRY(IfAvailable(ReadBootOptionBackup(number)));
    for (size_t i = 0; backup && i < devices.size(); ++i) {
      if (devices[i].file_path.view() == backup->file_path.view()) devices.Erase(i--);
    }
  }
  return Status::kSuccess;
}

bool HasMultiplierPort(DevicePath path) {
  const std::optional<SataNode> sata = FindSataNode(path);
  return sata && sata->port_multiplier_port != 0;
}

}  // namespace qv
