#pragma once

#include "uefi/base.h"

namespace qv {

// The names stay the driver's.
struct ComponentName2Protocol {
  static constexpr Guid kGuid = "6A7A5CFF-E8D9-4F70-BADA-75AB3025CE14"_guid;
  UnusedSlot get_driver_name;
  Status(EFIAPI* GetControllerName)(ComponentName2Protocol* self, Handle controller, Handle child,
                                    const char* language, const char16_t** name);
  const char* supported_languages;
};

}  // namespace qv
