#include "lib/boot-manager/file_read.h"

#include "lib/uefi/dxe/device_path.h"
#include "lib/uefi/dxe/file.h"
#include "lib/uefi/dxe/firmware_volume.h"
#include "uefi/disk.h"

namespace qv {
namespace {

Result<PoolBytes> ReadFromFirmwareVolume(DevicePath path) {
  const LocatedDevice volume = TRY(LocateDevicePath<FirmwareVolume2Protocol>(path));
  const std::optional<FirmwareFileNode> node = volume.remaining.first().As<FirmwareFileNode>();
  if (!node) return Status::kNotFound;
  return ReadFileSection(volume.handle, node->file, SectionType::kPe32);
}

// A partition that is there without a file system, as when its driver could not start, may well
// hold the file all the same.
Status NoFileSystemOn(DevicePath path) {
  const Result<LocatedDevice> disk = LocateDevicePath<BlockIoProtocol>(path);
  return disk && disk->remaining.first().Is<FilePathNode>() ? Status::kNotReady : Status::kNotFound;
}

// The name may be spread over several nodes, each relative to the one before.
Result<PoolBytes> ReadFromFileSystem(DevicePath path) {
  const Result<LocatedDevice> located = LocateDevicePath<SimpleFileSystemProtocol>(path);
  if (located.status() == Status::kNotFound) return NoFileSystemOn(path);
  const LocatedDevice volume = TRY(located);
  File file = TRY(File::OpenFileSystemRoot(volume.handle));
  for (const DeviceNode node : volume.remaining) {
    if (!node.Is<FilePathNode>()) return Status::kNotFound;
    const PoolText name = TRY(PoolText::FromBytes(node.Tail<FilePathNode>()));
    file = TRY(file.Open(name));
  }
  return file.ReadAll();
}

Result<PoolBytes> ReadFromLoadFileDevice(DevicePath path) {
  const LocatedDevice device = TRY(LocateDevicePath<LoadFileProtocol>(path));
  auto* loader = ProtocolOn<LoadFileProtocol>(device.handle);
  if (!loader) return Status::kNotFound;
  size_t size = 0;
  const auto load = [&](void* buffer) {
    return loader->LoadFile(loader, device.remaining.get(), /*boot_policy=*/true, &size, buffer);
  };
  if (const Status probe = load(nullptr); probe != Status::kBufferTooSmall) return probe;
  PoolBytes image = TRY(PoolBytes::Allocate(size));
  TRY(load(image.data()));
  image.Truncate(size);
  return image;
}

}  // namespace

Result<PoolBytes> ReadFileByDevicePath(DevicePath path) {
  Status failure = Status::kNotFound;
  for (const auto read : {ReadFromFirmwareVolume, ReadFromFileSystem, ReadFromLoadFileDevice}) {
    Result<PoolBytes> contents = read(path);
    if (contents || contents.status() == Status::kOutOfResources) return contents;
    if (failure == Status::kNotFound) failure = contents.status();
  }
  return failure;
}

}  // namespace qv
