// A read-only file system.
#pragma once

#include <map>
#include <string>

#include "tests/fake/blob.h"
#include "uefi/file.h"

namespace qv::fake {

struct Volume {
  std::u16string label;
  // By their full names, such as u"\\EFI\\BOOT\\BOOTX64.EFI". Names are compared without regard to
  // case, and the directories are implied.
  std::map<std::u16string, Blob> files;
  // What opening the volume answers instead, as for a disk that cannot be read.
  Status failure = Status::kSuccess;
};

// Serves a volume, which the test may change at any time. Opening a file allocates pool, so it can
// fail, and a file that is never closed shows as a leak.
struct FileSystem : SimpleFileSystemProtocol {
  explicit FileSystem(const Volume& served);

  const Volume* volume;
};

}  // namespace qv::fake
