// The platform's keyboard layouts.
#pragma once

#include "uefi/base.h"

namespace qv {

struct KeyboardLayoutEntry {
  Guid layout;
  char16_t* name;  // A pool text that becomes the caller's.
};
static_assert(sizeof(KeyboardLayoutEntry) == 24);

struct KeyboardLayoutListProtocol {
  static constexpr Guid kGuid = "1D4F75E9-40C9-44F4-A8F1-D6AC75383A8D"_guid;
  UnusedSlot unused[6];
  // `count` is in entries. Without room, both answer kBufferTooSmall with the count needed.
  Status(EFIAPI* GetDomainUserLayouts)(KeyboardLayoutEntry* entries, size_t* count);
  Status(EFIAPI* GetBiosUserLayouts)(KeyboardLayoutEntry* entries, size_t* count);
};

struct KeyboardLayoutSwitchProtocol {
  static constexpr Guid kGuid = "8CF0948B-F447-4FD2-A693-3224CA843748"_guid;
  Status(EFIAPI* GetCurrentLayout)(Guid* layout);
  Status(EFIAPI* SelectLayout)(const Guid* layout);
  // By UserRecord::keyboard_layout.
  Status(EFIAPI* SelectLayoutByIndex)(uint32_t index);
  Status(EFIAPI* RestoreDefaultLayout)();
};

}  // namespace qv
