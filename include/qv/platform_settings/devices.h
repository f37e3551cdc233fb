// Settings of devices, slots and ports, and the records in which the platform says which of them it
// has. Setup edits the former, and only the platform reads them.
#pragma once

#include "qv/settings.h"

namespace qv {

enum class VideoMemory : uint8_t { kAutomatic, k256Megabytes, k512Megabytes, k1024Megabytes };
enum class PrimaryDisplay : uint8_t { kAutomatic, kIntegrated, kExpansionCard };
enum class PortResources : uint8_t { kAutomatic, k3F8, k2F8, k3E8, k2E8, k378, k278, k3BC };

inline constexpr size_t kExpansionSlotCount = 7;
inline constexpr size_t kUsbPortsPerSide = 10;

struct DrivePortsRecord {
  Boolean enabled[6];
};
static_assert(sizeof(DrivePortsRecord) == 6);
inline constexpr Variable<DrivePortsRecord> kDrivePortsVariable{u"QvStorageEnable",
                                                                kSettingsVariableGuid};

struct ExpansionSlotInfoRecord {
  Boolean present[kExpansionSlotCount];
  uint8_t reserved[7];
};
static_assert(sizeof(ExpansionSlotInfoRecord) == 14);
inline constexpr Variable<ExpansionSlotInfoRecord> kExpansionSlotInfoVariable{
    u"ExpansionSlotInfo", kSettingsVariableGuid};

struct ExpansionSlotsRecord {
  Boolean enabled[kExpansionSlotCount];
};
static_assert(sizeof(ExpansionSlotsRecord) == 7);
inline constexpr Variable<ExpansionSlotsRecord> kExpansionSlotsVariable{u"ExpansionSlotConfig",
                                                                        kSettingsVariableGuid};

struct IntegratedVideoRecord {
  Boolean enabled;
  uint8_t reserved[16];
};
static_assert(sizeof(IntegratedVideoRecord) == 17);
inline constexpr Variable<IntegratedVideoRecord> kIntegratedVideoVariable{u"IgdPolicy2Setup",
                                                                          kSettingsVariableGuid};

struct VideoMemoryRecord {
  VideoMemory size;
  uint8_t reserved[12];
};
static_assert(sizeof(VideoMemoryRecord) == 13);
inline constexpr Variable<VideoMemoryRecord> kVideoMemoryVariable{u"UmaVideoMemory",
                                                                  kSettingsVariableGuid};

struct GraphicsRecord {
  PrimaryDisplay primary_display;
  uint8_t reserved;
};
static_assert(sizeof(GraphicsRecord) == 2);
inline constexpr Variable<GraphicsRecord> kGraphicsVariable{u"QV_GraphicsConfiguration",
                                                            kSettingsVariableGuid};

struct AudioDevicesRecord {
  Boolean controller;
  Boolean microphone;
  Boolean speakers;
  Boolean headphones;
};
inline constexpr Variable<AudioDevicesRecord> kAudioPresentVariable{u"SystemAudioInfo",
                                                                    kSettingsVariableGuid};
inline constexpr Variable<AudioDevicesRecord> kAudioEnabledVariable{u"SystemAudioDevice",
                                                                    kSettingsVariableGuid};

struct WirelessRecord {
  Boolean lan;
  Boolean bluetooth;
  uint8_t reserved[30];
};
static_assert(sizeof(WirelessRecord) == 32);
inline constexpr Variable<WirelessRecord> kWirelessVariable{u"WirelessDevs", kSettingsVariableGuid};

struct DustFilterRecord {
  Boolean remind;
  uint8_t days;
};
static_assert(sizeof(DustFilterRecord) == 2);
inline constexpr Variable<DustFilterRecord> kDustFilterVariable{u"DustFilterSetup",
                                                                kSettingsVariableGuid};

inline constexpr Variable<uint16_t> kIdleFanSpeedVariable{u"IncreaseIdleFanSpeed",
                                                          kSettingsVariableGuid};
inline constexpr Variable<Boolean> kInternalUsbPresentVariable{u"InternalUSBImplement",
                                                               kSettingsVariableGuid};
inline constexpr Variable<Boolean> kInternalUsbEnabledVariable{u"InternalUSBPortConfig",
                                                               kSettingsVariableGuid};

struct UsbPortsPresentRecord {
  Boolean front[kUsbPortsPerSide];
  Boolean rear[kUsbPortsPerSide];
  uint8_t reserved[10];
};
static_assert(sizeof(UsbPortsPresentRecord) == 30);
inline constexpr Variable<UsbPortsPresentRecord> kUsbPortsPresentVariable{
    u"ExUsbPortImplementation", kSettingsVariableGuid};

struct UsbPortsRecord {
  Boolean all_front;
  Boolean all_rear;
  Boolean front[kUsbPortsPerSide];
  Boolean rear[kUsbPortsPerSide];
  uint8_t reserved[64];
};
static_assert(sizeof(UsbPortsRecord) == 86);
inline constexpr Variable<UsbPortsRecord> kUsbPortsVariable{u"ExUsbPortConfig",
                                                            kSettingsVariableGuid};

struct DeviceSwitchRecord {
  Boolean enabled;
  uint8_t reserved;
};
inline constexpr Variable<uint8_t> kTypeCControllerCountVariable{u"QV_UsbTypeCCount",
                                                                 kSettingsVariableGuid};
inline constexpr Variable<DeviceSwitchRecord> kTypeCControllerVariable{u"QV_UsbTypeCController",
                                                                       kSettingsVariableGuid};
inline constexpr Variable<Boolean> kCardReaderPresentVariable{u"MediaCardReaderImplemented",
                                                              kSettingsVariableGuid};
inline constexpr Variable<DeviceSwitchRecord> kCardReaderVariable{u"MediaCardReaderConfig",
                                                                  kSettingsVariableGuid};

struct LegacyResourcesRecord {
  Boolean locked;
  PortResources ports[6];  // In the order of LegacyPortOptionsRecord.
  uint8_t reserved;
};
static_assert(sizeof(LegacyResourcesRecord) == 8);
inline constexpr Variable<LegacyResourcesRecord> kLegacyResourcesVariable{u"LockLegacyResources",
                                                                          kSettingsVariableGuid};

// The platform's own. No question edits them; the forms declare them so that they count as
// settings.
inline constexpr Variable<std::array<uint8_t, 1>> kJ63ConfigurationVariable{u"J63Configuration",
                                                                            kSettingsVariableGuid};
inline constexpr Variable<std::array<uint8_t, 4>> kKestraneDriverVariable{u"KestraneDriverSetup",
                                                                          kSettingsVariableGuid};
inline constexpr Variable<std::array<uint8_t, 1>> kPlatformPortOptionsVariable{
    u"PlatformPortOptions", kSettingsVariableGuid};
inline constexpr Variable<std::array<uint8_t, 3>> kMiscBuiltInDevicesVariable{
    u"PlatfromMiscBuiltInDeviceOptions", kSettingsVariableGuid};
inline constexpr Variable<std::array<uint8_t, 2>> kMiscDevicesVariable{
    u"PlatfromMiscDeviceConfigurations", kSettingsVariableGuid};
inline constexpr Variable<std::array<uint8_t, 2>> kUcsiOptionVariable{u"UCSIOption",
                                                                      kSettingsVariableGuid};

}  // namespace qv
