#include "lib/boot-manager/short_form.h"

#include "lib/boot-manager/connect.h"
#include "lib/boot-manager/path_match.h"
#include "lib/uefi/availability.h"
#include "lib/uefi/dxe/device_path.h"
#include "lib/uefi/dxe/firmware_volume.h"
#include "lib/uefi/variables.h"
#include "qv/boot_order.h"
#include "uefi/disk.h"

namespace qv {
namespace {

constexpr char16_t kCacheName[] = u"HDDP";
constexpr size_t kCacheCapacity = 12;

using Partitions = PoolVector<OwnedDevicePath>;

enum class OnMalformed { kDelete, kKeep };

// A cache that is missing or malformed reads as empty. One that cannot be read just now is an
// error: it may well be there, and must not be written over.
Result<Partitions> ReadCache(OnMalformed on_malformed) {
  const auto bytes = TRY(IfPresent(GetVariableSized(kCacheName, kHddpVariableGuid)));
  if (!bytes) return Partitions();
  if (const auto instances = DevicePath::Parse(*bytes)) {
    return OwnedDevicePath::SplitInstances(*instances);
  }
  if (on_malformed == OnMalformed::kDelete) Ignore(DeleteVariable(kCacheName, kHddpVariableGuid));
  return Partitions();
}

// An entry that is listed again at the front goes, and with it any that is a part or an extension
// of it.
Status WriteCache(DevicePath first, const Partitions& cache) {
  const bool was_cached =
      std::ranges::any_of(cache, [&](DevicePath partition) { return partition == first; });
  OwnedDevicePath instances = TRY(OwnedDevicePath::CopyOf(first));
  size_t count = 1;
  for (const DevicePath partition : cache) {
    if (was_cached && (partition.StartsWith(first) || first.StartsWith(partition))) continue;
    if (++count > kCacheCapacity) break;
    TRY(instances.AppendInstance(partition));
  }
  return WriteVariable(kCacheName, kHddpVariableGuid, kPersistent, instances.bytes());
}

Result<DevicePath> SearchPartition(DevicePath short_path) {
  TRY(Succeeded(ConnectAll()));
  const HandleList disks = TRY(HandlesWith<BlockIoProtocol>());
  for (const Handle disk : disks) {
    const std::optional<DevicePath> path = DevicePathOf(disk);
    if (path && MatchHardDriveNode(*path, short_path)) return *path;
  }
  return Status::kNotFound;
}

enum class OnCacheHit { kMoveToFront, kLeaveInPlace };

Result<OwnedDevicePath> ExpandHardDrivePath(DevicePath short_path, OnCacheHit on_hit) {
  if (!IsHardDriveShortPath(short_path)) return Status::kNotFound;
  Result<Partitions> cache = ReadCache(OnMalformed::kDelete);
  if (cache.status() == Status::kOutOfResources) return cache.status();
  const bool was_read = !cache.IsError();
  const Partitions cached = std::move(cache).ValueOr({});
  for (const OwnedDevicePath& partition : cached) {
    if (!MatchHardDriveNode(partition, short_path)) continue;
    if (ConnectDevicePath(partition).IsError()) continue;
    if (on_hit == OnCacheHit::kMoveToFront && &partition != cached.begin()) {
      Ignore(WriteCache(partition, cached));
    }
    return OwnedDevicePath::Join(partition.view(), short_path.Rest());
  }

  const DevicePath partition = TRY(SearchPartition(short_path));
  if (was_read) Ignore(WriteCache(partition, cached));
  return OwnedDevicePath::Join(partition, short_path.Rest());
}

bool HoldsFile(Handle volume, DevicePath file_path) {
  const std::optional<FirmwareFileNode> node = file_path.first().As<FirmwareFileNode>();
  return node && VolumeHasFile(volume, node->file);
}

}  // namespace

Result<OwnedDevicePath> ExpandHardDrivePathCached(DevicePath path) {
  return ExpandHardDrivePath(path, OnCacheHit::kMoveToFront);
}

Result<OwnedDevicePath> ExpandHardDriveShortPath(DevicePath path) {
  return ExpandHardDrivePath(path, OnCacheHit::kLeaveInPlace);
}

Result<OwnedDevicePath> ExpandHardDrivePathFromCache(DevicePath path) {
  Result<Partitions> cache = ReadCache(OnMalformed::kKeep);
  if (cache.status() == Status::kOutOfResources) return cache.status();
  for (const DevicePath partition : std::move(cache).ValueOr({})) {
    if (MatchHardDriveNode(partition, path)) return OwnedDevicePath::Join(partition, path.Rest());
  }
  return Status::kNotFound;
}

Result<OwnedDevicePath> ExpandFvFilePath(DevicePath path) {
  if (const Result<LocatedDevice> named = LocateDevicePath<FirmwareVolume2Protocol>(path)) {
    if (!HoldsFile(named->handle, named->remaining)) return Status::kNotFound;
    return OwnedDevicePath::CopyOf(path);
  }

  HandleList volumes = TRY(HandlesWith<FirmwareVolume2Protocol>());
  if (const Result<Handle> own = OwnVolume()) TRY(volumes.Insert(0, *own));
  for (const Handle volume : volumes) {
    const std::optional<DevicePath> volume_path = DevicePathOf(volume);
    if (volume_path && HoldsFile(volume, path.Rest())) {
      return OwnedDevicePath::Join(*volume_path, path.Rest());
    }
  }
  return OwnedDevicePath::CopyOf(path);
}

}  // namespace qv
