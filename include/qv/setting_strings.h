// Texts that drivers publish by item number, for the setup forms and the configuration tool.
#pragma once

#include "uefi/base.h"

namespace qv {

// The items that this firmware publishes; platform components fill the numbers in between. Where a
// value has several lines or instances, the others follow the one named.
enum class SettingItem : uint32_t {
  kSystemBios = 1,
  kProductName = 3,
  kSerialNumber = 4,
  kSkuNumber = 6,
  kSystemUuid = 8,
  kBoardSerialNumber = 9,
  kChassisAssetTag = 10,      // 2 lines
  kAssetTrackingNumber = 12,  // 2 lines
  kMemorySize = 14,
  kFeatureByte = 15,  // 5 lines
  kBuildId = 20,
  kProductFamily = 21,
  kBoardId = 22,
  kBatterySerialNumber = 28,  // 2 batteries
  kBornOnDate = 38,
  kBiosInstallDate = 39,
  kBiosVersion = 40,
  kBiosReleaseDate = 41,
  kCacheSize = 42,  // 2 processors, like the next four
  kProcessorType = 44,
  kProcessorSpeed = 46,
  kProcessorStepping = 48,
  kMicrocodeRevision = 50,
  kMemorySpeed = 52,
  kMemoryLocator = 53,    // 2 arrays of 8 lines
  kMemoryDevice = 69,     // 2 arrays of 8 lines
  kProcessorCores = 117,  // 2 processors
  kSmbiosUuid = 121,
  kLegacyBootOrder = 124,
  kUefiBootOrder = 125,
  kBuildNumber = 127,
  kHighest = 128,
};

// The item of a later line or instance.
constexpr SettingItem operator+(SettingItem first, size_t index) {
  return static_cast<SettingItem>(static_cast<uint32_t>(first) + index);
}

struct SettingStringProtocol {
  static constexpr Guid kGuid = "4C55150B-5245-4F24-AE9E-9CEA0255F986"_guid;
  // The text stays the caller's.
  Status(EFIAPI* Set)(SettingItem item, const char16_t* text);
};

}  // namespace qv
