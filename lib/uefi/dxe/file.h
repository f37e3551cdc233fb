// Files on a simple file system.
#pragma once

#include "lib/uefi/device_path.h"
#include "lib/uefi/text.h"
#include "uefi/file.h"

namespace qv {

// Owns one open file or directory.
class File {
 public:
  File(File&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}
  File& operator=(File other) noexcept {
    std::swap(file_, other.file_);
    return *this;
  }
  ~File();

  // The root directory of the file system on the handle; kUnsupported when it has none.
  static Result<File> OpenFileSystemRoot(Handle volume);

  // Relative to this directory.
  Result<File> Open(CText name, uint64_t mode = kFileModeRead) const;

  // The information of that type, whatever its size.
  Result<PoolBytes> GetInfo(const Guid& type) const;

  // The contents of a file that was just opened. A directory is kNotFound.
  Result<PoolBytes> ReadAll() const;

  // Needs a file that was opened for writing, and closes it.
  Status Delete() &&;

  FileProtocol* get() const { return file_; }
  FileProtocol* operator->() const { return file_; }

 private:
  explicit File(FileProtocol* file) : file_(file) {}

  FileProtocol* file_;
};

// The path of a file on the volume. kNotFound when the volume has no path.
Result<OwnedDevicePath> FileDevicePath(Handle volume, CText name);

}  // namespace qv
