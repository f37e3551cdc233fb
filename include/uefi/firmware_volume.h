// The files of the flash image.
#pragma once

#include "uefi/base.h"

namespace qv {

enum class SectionType : uint8_t { kPe32 = 0x10, kRaw = 0x19 };

// Both calls allocate from the pool when `*buffer` is null.
struct FirmwareVolume2Protocol {
  static constexpr Guid kGuid = "220E73B6-6BDB-4413-8405-B974B108619A"_guid;
  UnusedSlot get_volume_attributes;
  UnusedSlot set_volume_attributes;
  // With a null `buffer` it only tells the file's size, type and attributes.
  Status(EFIAPI* ReadFile)(FirmwareVolume2Protocol* self, const Guid* file, void** buffer,
                           size_t* size, uint8_t* type, uint32_t* attributes,
                           uint32_t* authentication);
  Status(EFIAPI* ReadSection)(FirmwareVolume2Protocol* self, const Guid* file, SectionType type,
                              size_t instance, void** buffer, size_t* size,
                              uint32_t* authentication);
};

}  // namespace qv
