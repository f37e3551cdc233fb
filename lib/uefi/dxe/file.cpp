#include "lib/uefi/dxe/file.h"

#include "lib/uefi/dxe/device_path.h"

namespace qv {

File::~File() {
  if (file_) Ignore(file_->Close(file_));
}

Result<File> File::OpenFileSystemRoot(Handle volume) {
  auto* file_system = ProtocolOn<SimpleFileSystemProtocol>(volume);
  if (!file_system) return Status::kUnsupported;
  FileProtocol* root = nullptr;
  TRY(file_system->OpenVolume(file_system, &root));
  return File(root);
}

Result<File> File::Open(CText name, uint64_t mode) const {
  FileProtocol* file = nullptr;
  TRY(file_->Open(file_, &file, name.c_str(), mode, 0));
  return File(file);
}

Result<PoolBytes> File::GetInfo(const Guid& type) const {
  size_t size = 0;
  const Status probe = file_->GetInfo(file_, &type, &size, nullptr);
  if (probe != Status::kBufferTooSmall) return probe;
  PoolBytes info = TRY(PoolBytes::Allocate(size));
  TRY(file_->GetInfo(file_, &type, &size, info.data()));
  info.Truncate(size);
  return info;
}

Result<PoolBytes> File::ReadAll() const {
  const auto info = LoadRecord<FileInfo>(TRY(GetInfo(FileInfo::kGuid)));
  if (info.attribute & kFileAttributeDirectory) return Status::kNotFound;
  size_t size = info.file_size;
  PoolBytes contents = TRY(PoolBytes::Allocate(size));
  TRY(file_->Read(file_, &size, contents.data()));
  contents.Truncate(size);
  return contents;
}

Status File::Delete() && {
  FileProtocol* file = std::exchange(file_, nullptr);
  // A file that stays is reported with a mere warning.
  return file->Delete(file) == Status::kSuccess ? Status::kSuccess : Status::kAccessDenied;
}

Result<OwnedDevicePath> FileDevicePath(Handle volume, CText name) {
  const std::optional<DevicePath> volume_path = DevicePathOf(volume);
  if (!volume_path) return Status::kNotFound;
  OwnedDevicePath path = TRY(OwnedDevicePath::CopyOf(*volume_path));
  TRY(path.AppendFile(name));
  return path;
}

}  // namespace qv
