#include "lib/boot-manager/enumerate.h"

#include "lib/boot-manager/description.h"
#include "lib/uefi/availability.h"
#include "lib/uefi/dxe/device_path.h"
#include "lib/uefi/variables.h"
#include "qv/boot_devices.h"
#include "qv/settings.h"
#include "uefi/disk.h"
#include "uefi/file.h"

namespace qv {
namespace {

constexpr uint8_t kNoCategory = 0;

Result<PoolText> DescribeNonBlockDevice(Handle) {
  return PoolText::CopyOf(u"UEFI Non-Block Boot Device");
}

// The category of a whole disk; nothing for a partition.
std::optional<uint8_t> DiskCategory(Handle handle) {
  const auto* block_io = ProtocolOn<BlockIoProtocol>(handle);
  if (!block_io || block_io->media->logical_partition) return std::nullopt;
  return block_io->media->removable_media ? kRemovableCategory : kFixedCategory;
}

// Without the settings there is no network boot. Nothing is known of settings that cannot be read
// just now.
Result<std::optional<bool>> IsLoadFileBootEnabled() {
  const Result<std::optional<BootOptionsRecord>> settings =
      IfPresent(GetVariableAlloc(kBootOptionsVariable));
  if (settings.status() == Status::kOutOfResources) return settings.status();
  if (settings.IsError()) return std::optional<bool>();
  return std::optional<bool>(*settings && (*settings)->network_boot == kSettingOn);
}

class Enumeration {
 public:
  Status AddDisks() {
    const HandleList handles = TRY(HandlesWith<BlockIoProtocol>());
    for (const uint8_t category : {kRemovableCategory, kFixedCategory}) {
      for (const Handle handle : handles) {
        if (DiskCategory(handle) == category) TRY(Add(handle, DescribeDisk, category));
      }
    }
    return Status::kSuccess;
  }

  Status AddFileSystemsWithoutBlocks() {
    const HandleList handles = TRY(HandlesWith<SimpleFileSystemProtocol>());
    for (const Handle handle : handles) {
      if (HasProtocol<BlockIoProtocol>(handle)) continue;
      TRY(Add(handle, DescribeNonBlockDevice, kNoCategory));
    }
    return Status::kSuccess;
  }

  Status AddLoadFileDevices() {
    const HandleList handles = TRY(HandlesWith<LoadFileProtocol>());
    for (const Handle handle : handles) TRY(Add(handle, DescribeLoadFileDevice, kNoCategory));
    return Status::kSuccess;
  }

  LoadOptions& options() { return options_; }

 private:
  Status Add(Handle handle, Result<PoolText> (*describe)(Handle), uint8_t category) {
    const std::optional<DevicePath> path = DevicePathOf(handle);
    if (!path || IsFilteredOut(*path)) return Status::kSuccess;
    const PoolText description = TRY(describe(handle));
    return options_.Append(
        TRY(InitLoadOption(kLoadOptionActive, description, *path, {}, {.category = category})));
  }

  bool IsFilteredOut(DevicePath path) {
    return filter_ && filter_->Filter(path.get(), &include_) == Status::kSuccess && !include_;
  }

  const BootOptionFilterProtocol* filter_ = Locate<BootOptionFilterProtocol>();
  // The filter finds its own last answer here.
  Boolean include_ = true;
  LoadOptions options_;
};

}  // namespace

Result<BootDevices> EnumerateBootOptions() {
  Enumeration enumeration;
  TRY(enumeration.AddDisks());
  TRY(enumeration.AddFileSystemsWithoutBlocks());
  const size_t settled = enumeration.options().size();
  const std::optional<bool> network_boot = TRY(IsLoadFileBootEnabled());
  if (network_boot.value_or(true)) TRY(enumeration.AddLoadFileDevices());
  const size_t unsettled = network_boot ? 0 : enumeration.options().size() - settled;
  return BootDevices{.options = std::move(enumeration.options()), .unsettled = unsettled};
}

}  // namespace qv
