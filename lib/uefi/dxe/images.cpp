#include "lib/uefi/dxe/images.h"

#include "lib/uefi/dxe/services.h"

namespace qv {

Result<Handle> LoadImage(bool boot_policy, DevicePath path, Bytes contents) {
  Handle image = nullptr;
  const Status status = BootServices().LoadImage(boot_policy, ImageHandle(), path.get(),
                                                 contents.empty() ? nullptr : contents.data(),
                                                 contents.size(), &image);
  // With this one error the image is in memory, though it may not be started.
  if (status == Status::kSecurityViolation && image) Ignore(BootServices().UnloadImage(image));
  TRY(status);
  return image;
}

}  // namespace qv
