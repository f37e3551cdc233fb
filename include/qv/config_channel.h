// How a tool under the OS reaches the settings. docs/settings-channel.md tells the whole story.
#pragma once

#include "qv/settings.h"
#include "uefi/acpi.h"

namespace qv {

inline constexpr uint8_t kConfigSoftwareSmi = 0x94;
inline constexpr size_t kConfigBufferSize = 0x10000;
inline constexpr size_t kMaxConfigTextSize = 0x10000;
inline constexpr size_t kMaxConfigPasswordSize = 96;
inline constexpr char16_t kByteOrderMark = 0xFEFF;

// Both tell where the buffer is.
struct [[gnu::packed]] OemlTable {
  AcpiTableHeader header;
  uint32_t buffer_address;
};
static_assert(sizeof(OemlTable) == 40);
inline constexpr Variable<PhysicalAddress> kLinuxBufferAddressVariable{
    u"QvLinuxBufferAddr", kSettingsVariableGuid, kThisBootOnly};

enum class ConfigCommand : uint32_t { kDump, kApply };

// Stands at the start of the buffer. Sizes count bytes, and texts are UTF-16LE.
struct [[gnu::packed]] ConfigRequestHeader {
  ConfigCommand command;
  uint32_t text_size;  // On return, that of the answer.
  PhysicalAddress text_address;
  uint32_t current_password_size;
  PhysicalAddress current_password_address;
  uint8_t reserved;
  uint32_t new_password_size;  // Other than 0, it asks for a password change, whatever the command.
  PhysicalAddress new_password_address;
  Boolean current_password_encoded;
  Boolean new_password_encoded;
};
static_assert(sizeof(ConfigRequestHeader) == 43 &&
              offsetof(ConfigRequestHeader, new_password_size) == 0x1D);

}  // namespace qv
