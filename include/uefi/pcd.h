// The two faces of the platform configuration database.
#pragma once

#include "uefi/base.h"

namespace qv {

// Reaches a value by the token number that the platform's build gave it.
struct PcdProtocol {
  static constexpr Guid kGuid = "11B34006-D85B-4D0A-A290-D5A571310EF7"_guid;
  UnusedSlot set_sku;
  uint8_t(EFIAPI* Get8)(size_t token);
  uint16_t(EFIAPI* Get16)(size_t token);
  uint32_t(EFIAPI* Get32)(size_t token);
  uint64_t(EFIAPI* Get64)(size_t token);
  void*(EFIAPI* GetPtr)(size_t token);
  Boolean(EFIAPI* GetBool)(size_t token);
  size_t(EFIAPI* GetSize)(size_t token);
  UnusedSlot getters_by_token_space[7];
  Status(EFIAPI* Set8)(size_t token, uint8_t value);
  Status(EFIAPI* Set16)(size_t token, uint16_t value);
  Status(EFIAPI* Set32)(size_t token, uint32_t value);
  Status(EFIAPI* Set64)(size_t token, uint64_t value);
  Status(EFIAPI* SetPtr)(size_t token, size_t* size, const void* value);
  Status(EFIAPI* SetBool)(size_t token, Boolean value);
  UnusedSlot setters_by_token_space[6];
  UnusedSlot callback_on_set;
  UnusedSlot cancel_callback;
  UnusedSlot get_next_token;
  UnusedSlot get_next_token_space;
};
static_assert(offsetof(PcdProtocol, Set8) == 15 * 8 && sizeof(PcdProtocol) == 31 * 8);

// Reaches a value by its token space and its number in that space.
struct EfiPcdProtocol {
  static constexpr Guid kGuid = "13A3F0F6-264A-3EF0-F2E0-DEC512342F34"_guid;
  UnusedSlot set_sku;
  uint8_t(EFIAPI* Get8)(const Guid* space, size_t token);
  uint16_t(EFIAPI* Get16)(const Guid* space, size_t token);
  uint32_t(EFIAPI* Get32)(const Guid* space, size_t token);
  uint64_t(EFIAPI* Get64)(const Guid* space, size_t token);
  void*(EFIAPI* GetPtr)(const Guid* space, size_t token);
  Boolean(EFIAPI* GetBool)(const Guid* space, size_t token);
  size_t(EFIAPI* GetSize)(const Guid* space, size_t token);
  Status(EFIAPI* Set8)(const Guid* space, size_t token, uint8_t value);
  Status(EFIAPI* Set16)(const Guid* space, size_t token, uint16_t value);
  Status(EFIAPI* Set32)(const Guid* space, size_t token, uint32_t value);
  Status(EFIAPI* Set64)(const Guid* space, size_t token, uint64_t value);
  Status(EFIAPI* SetPtr)(const Guid* space, size_t token, size_t* size, const void* value);
  Status(EFIAPI* SetBool)(const Guid* space, size_t token, Boolean value);
  UnusedSlot callback_on_set;
  UnusedSlot cancel_callback;
  UnusedSlot get_next_token;
  UnusedSlot get_next_token_space;
};
static_assert(offsetof(EfiPcdProtocol, Set8) == 8 * 8 && sizeof(EfiPcdProtocol) == 18 * 8);

}  // namespace qv
