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

// The older form differs only in how languages are spelt.
struct ComponentNameProtocol : ComponentName2Protocol {
  static constexpr Guid kGuid = "107A772C-D5E1-11D4-9A46-0090273FC14D"_guid;
};

}  // namespace qv
