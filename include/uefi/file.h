// File systems, and devices that produce a boot file without one.
#pragma once

#include "uefi/device_path.h"
#include "uefi/system_table.h"

namespace qv {

inline constexpr uint64_t kFileModeRead = 1;
inline constexpr uint64_t kFileModeWrite = 2;
inline constexpr uint64_t kFileModeCreate = uint64_t{1} << 63;

inline constexpr uint64_t kFileAttributeDirectory = 0x10;

// Followed by the file's name in UTF-16 with its terminator.
struct FileInfo {
  static constexpr Guid kGuid = "09576E92-6D3F-11D2-8E39-00A0C969723B"_guid;
  uint64_t size;  // Of this record and the name.
  uint64_t file_size;
  uint64_t physical_size;
  Time create_time;
  Time last_access_time;
  Time modification_time;
  uint64_t attribute;
};
static_assert(sizeof(FileInfo) == 80);

// The information of this type is the label alone, in UTF-16 with its terminator.
inline constexpr Guid kVolumeLabelInfoGuid = "DB47D7D3-FE81-11D3-9A35-0090273FC14D"_guid;

struct FileProtocol {
  uint64_t revision;
  Status(EFIAPI* Open)(FileProtocol* self, FileProtocol** file, const char16_t* name, uint64_t mode,
                       uint64_t attributes);
  Status(EFIAPI* Close)(FileProtocol* self);
  // Closes the file too, whatever it answers.
  Status(EFIAPI* Delete)(FileProtocol* self);
  Status(EFIAPI* Read)(FileProtocol* self, size_t* size, void* buffer);
  Status(EFIAPI* Write)(FileProtocol* self, size_t* size, const void* buffer);
  UnusedSlot get_position;
  Status(EFIAPI* SetPosition)(FileProtocol* self, uint64_t position);
  Status(EFIAPI* GetInfo)(FileProtocol* self, const Guid* type, size_t* size, void* buffer);
  UnusedSlot set_info;
  Status(EFIAPI* Flush)(FileProtocol* self);
};
static_assert(offsetof(FileProtocol, GetInfo) == 64 && sizeof(FileProtocol) == 88);

struct SimpleFileSystemProtocol {
  static constexpr Guid kGuid = "964E5B22-6459-11D2-8E39-00A0C969723B"_guid;
  uint64_t revision;
  Status(EFIAPI* OpenVolume)(SimpleFileSystemProtocol* self, FileProtocol** root);
};

struct LoadFileProtocol {
  static constexpr Guid kGuid = "56EC3091-954C-11D2-8E3F-00A0C969723B"_guid;
  Status(EFIAPI* LoadFile)(LoadFileProtocol* self, const DevicePathProtocol* path,
                           Boolean boot_policy, size_t* size, void* buffer);
};

}  // namespace qv
