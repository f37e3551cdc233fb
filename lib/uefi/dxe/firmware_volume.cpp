#include "lib/uefi/dxe/firmware_volume.h"

#include "lib/uefi/dxe/device_path.h"
#include "lib/uefi/dxe/images.h"
#include "uefi/loaded_image.h"

namespace qv {

bool VolumeHasFile(Handle volume, const Guid& file) {
  auto* files = ProtocolOn<FirmwareVolume2Protocol>(volume);
  size_t size = 0;
  uint8_t type = 0;
  uint32_t attributes = 0;
  uint32_t authentication = 0;
  return files && files->ReadFile(files, &file, nullptr, &size, &type, &attributes,
                                  &authentication) == Status::kSuccess;
}

Result<PoolBytes> ReadFileSection(Handle volume, const Guid& file, SectionType type,
                                  size_t instance) {
  auto* files = ProtocolOn<FirmwareVolume2Protocol>(volume);
  if (!files) return Status::kNotFound;
  void* section = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  TRY(files->ReadSection(files, &file, type, instance, &section, &size, &authentication));
  return PoolBytes::Adopt(static_cast<uint8_t*>(section), size);
}

Result<Handle> OwnVolume() {
  const auto* image = ProtocolOn<LoadedImageProtocol>(ImageHandle());
  if (!image) return Status::kNotFound;
  return image->device_handle;
}

Result<OwnedDevicePath> FirmwareFilePath(Handle volume, const Guid& file) {
  return OwnedDevicePath::Join(DevicePathOf(volume).value_or(DevicePath()),
                               FirmwareFileNode{.file = file});
}

Result<Handle> LoadFirmwareImage(const Guid& file, bool boot_policy) {
  const OwnedDevicePath path = TRY(FirmwareFilePath(TRY(OwnVolume()), file));
  return LoadImage(boot_policy, path);
}

Status LoadFvImageByGuid(const Guid& file) {
  const Handle image = TRY(LoadFirmwareImage(file, /*boot_policy=*/true));
  return BootServices().StartImage(image, nullptr, nullptr);
}

}  // namespace qv
