// How an SMM driver adds settings of its own to the platform's settings database.
#pragma once

#include <array>

#include "uefi/base.h"

namespace qv {

// Carries a setting's value. Sizes count bytes.
struct ValueStream {
  uint64_t reserved;
  // Grows even when an append does not fit, so that it tells the size that was needed.
  uint64_t position;
  uint8_t* buffer;
  uint64_t capacity;
  uint64_t overflow;  // 1 when the last append did not fit.
};
static_assert(sizeof(ValueStream) == 40);

// The value of a text setting is this, then `size` bytes of UCS-2.
struct TextValueHeader {
  static constexpr uint16_t kTag = 0x821E;

  uint16_t tag;
  uint16_t size;
};

// Names an option during a reset to defaults.
struct OptionKeys {
  friend constexpr bool operator==(OptionKeys, OptionKeys) = default;

  uint16_t first;
  uint16_t second;
};

struct EnumerationOption {
  uint32_t value;
  OptionKeys keys;
  uint32_t reserved;
};
static_assert(sizeof(EnumerationOption) == 12);

// Followed by `option_count` EnumerationOptions.
struct EnumerationType {
  const char16_t* const* option_names;
  uint64_t option_count;
};

struct TextType {
  uint32_t minimum_length;
  uint32_t maximum_length;
};

// Has to outlive its registration.
struct SettingRow {
  using Flags = std::array<uint8_t, 8>;
  static constexpr Flags kEnumerationFlags = {1};
  static constexpr Flags kTextFlags = {1, 0, 1};

  uint8_t reserved_0[16];
  const char16_t* name;
  const char16_t* path;
  uint32_t id;
  uint8_t reserved_36[20];
  Flags flags;
  const Guid* provider;  // The GUID of a protocol that is a SettingProvider.
  uint64_t provider_index;
  const void* type;  // An EnumerationType or a TextType.
};
static_assert(sizeof(SettingRow) == 88 && offsetof(SettingRow, flags) == 0x38);

// Holds the values of registered settings. The live members work on the settings in force, the
// others on the copy that replicated setup keeps. `context` is the platform's own.
struct SettingProvider {
  using Member = Status(EFIAPI*)(uint32_t index, ValueStream* value, void* context);

  Member GetLive;
  Member SetLive;
  Member Unsupported;
  Member GetCopy;
  Member SetCopy;
};

struct SettingRegistryProtocol {
  static constexpr Guid kGuid = "F9EDF75B-4248-880E-D550-9DB574029169"_guid;
  Status(EFIAPI* RegisterEnumerations)(const SettingRow* rows, size_t count);
  UnusedSlot unused_1;
  Status(EFIAPI* RegisterTexts)(const SettingRow* rows, size_t count);
};

enum class FieldKind : uint32_t { kText = 0, kEnumeration = 2 };

// Moves a value between a stream and one field of a variable, for a provider.
struct VariableFieldAccessProtocol {
  static constexpr Guid kGuid = "50D7BA75-BAD3-47B5-AB7C-A210E82A8CB0"_guid;
  using Member = Status(EFIAPI*)(ValueStream* value, const char16_t* name, const Guid* vendor,
                                 uint64_t offset, FieldKind kind, uint64_t size, void* context);

  Member Read;
  Member Write;
};

struct OsRecoverySettingProviderProtocol : SettingProvider {
  static constexpr Guid kGuid = "3CD533F6-5CA7-44B8-8068-709758149454"_guid;
};

}  // namespace qv
