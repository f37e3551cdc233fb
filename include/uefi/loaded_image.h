#pragma once

#include "uefi/device_path.h"
#include "uefi/system_table.h"

namespace qv {

struct LoadedImageProtocol {
  static constexpr Guid kGuid = "5B1B31A1-9562-11D2-8E3F-00A0C969723B"_guid;
  uint32_t revision;
  Handle parent_handle;
  SystemTable* system_table;
  Handle device_handle;
  const DevicePathProtocol* file_path;
  void* reserved;
  uint32_t load_options_size;
  const void* load_options;
  void* image_base;
  uint64_t image_size;
  MemoryType image_code_type;
  MemoryType image_data_type;
  UnusedSlot unload;
};
static_assert(offsetof(LoadedImageProtocol, load_options) == 56);
static_assert(sizeof(LoadedImageProtocol) == 96);

}  // namespace qv
