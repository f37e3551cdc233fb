// The files of the flash image, known by their GUIDs.
#pragma once

#include "lib/uefi/device_path.h"
#include "uefi/firmware_volume.h"

namespace qv {

bool VolumeHasFile(Handle volume, const Guid& file);

// The file's section number `instance` among those of its type; kNotFound past the last one.
Result<PoolBytes> ReadFileSection(Handle volume, const Guid& file, SectionType type,
                                  size_t instance = 0);

// The volume that this image was loaded from.
Result<Handle> OwnVolume();

Result<OwnedDevicePath> FirmwareFilePath(Handle volume, const Guid& file);

// Loads the image in a file of this image's own volume, without starting it.
Result<Handle> LoadFirmwareImage(const Guid& file, bool boot_policy);

// Loads such an image under boot policy and also starts it. Returns the image's status.
Status LoadFvImageByGuid(const Guid& file);

}  // namespace qv
