// The platform's settings by name and as text, in SMM.
#pragma once

#include "uefi/base.h"

namespace qv {

enum class TextStatus : uint64_t { kOk, kOverflow, kEndOfText };

// Positions and sizes count characters.
struct TextBuffer {
  uint64_t read_position;
  // Grows even when an append does not fit, so that it tells the size that was needed.
  uint64_t length;
  char16_t* buffer;
  uint64_t capacity;
  TextStatus status;
};
static_assert(sizeof(TextBuffer) == 40);

enum class SettingType : uint64_t { kString, kInteger, kEnumeration, kOrderedList, kPassword };

// The administrator password. Its new value is the prefix followed by the password.
inline constexpr char16_t kSetupPasswordName[] = u"Setup Password";
inline constexpr char16_t kPlainPasswordPrefix[] = u"<utf-16/>";

// Every text is NUL-terminated. The options of an enumeration and the items of an ordered list are
// separated by commas.
struct SmmSettingsDatabaseProtocol {
  static constexpr Guid kGuid = "3C7BFA67-4F7D-6E3D-5B34-5293EB51AEB0"_guid;
  // Fills two empty buffers; each `length` counts the NUL.
  using Reader = Status(EFIAPI*)(uint32_t index, TextBuffer* name, TextBuffer* value,
                                 uint32_t* flags);

  // A dump calls this with 0 before each type of setting.
  Status(EFIAPI* Prepare)(size_t mode);
  Status(EFIAPI* GetSettingCounts)(uint16_t* strings, uint16_t* integers, uint16_t* enumerations,
                                   uint16_t* ordered_lists, uint16_t* passwords);
  Reader ReadEnumerationSetting;
  Reader ReadOrderedListSetting;
  Reader ReadIntegerSetting;
  Reader ReadStringSetting;
  // `password` is the current administrator password; its `length` does not count the NUL.
  Status(EFIAPI* SetSetting)(TextBuffer* name, TextBuffer* value, TextBuffer* password);
  Status(EFIAPI* GetSettingType)(TextBuffer* name, SettingType* type);
};

}  // namespace qv
