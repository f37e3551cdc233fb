// The pages that describe the computer. Their values are strings that are filled in at run time.
#include "drivers/setup-pages/forms/forms.h"
#include "qv/platform_settings/devices.h"

namespace qv::setup_pages {
namespace {

constexpr size_t kMemoryLinesPerArray = 8;

template <class Member>
Field Display(Member SetupMemFlagsRecord::*flag) {
  return Field(kSetupMemFlagsVariable, flag);
}

Field ProcessorPresent(size_t processor) {
  return Field(kQvCpuFlagsVariable, &QvCpuFlagsRecord::processor_present)[processor];
}

// Consecutive value strings, of which the first `count` are shown. Only the first has the prompt.
Item CountedLines(StringId prompt, StringId first_value, StringId last_value, const Field& count) {
  return Repeat(last_value - first_value + 1, [&](size_t line) {
    return HideIf(IsBelow(count, line + 1), {
      TextLine(line == 0 ? prompt : StringId{kEmpty}, first_value + line),
    });
  });
}

Item IdentityLines() {
  return Group({
    TextLine(kSerialNumber, kSerialNumberValue),
    TextLine(kSkuNumber, kSkuNumberValue),
    TextLine(kSystemUuid, kSystemUuidValue),
    IfPresent(Display(&SetupMemFlagsRecord::show_smbios_uuid), {
      TextLine(kSmbiosUuid, kSmbiosUuidValue),
    }),
    TextLine(kAssetTrackingNumber, kAssetTrackingNumberValue1),
    IfPresent(Display(&SetupMemFlagsRecord::value_is_split), {
      TextLine(kEmpty, kAssetTrackingNumberValue2),
    }),
    TextLine(kBornOnDate, kBornOnDateValue),
  });
}

// The second processor's value strings follow the first one's.
Item ProcessorLines(size_t processor) {
  return IfPresent(ProcessorPresent(processor), {
    BlankLine(),
    Subtitle(processor == 0 ? kProcessor1 : kProcessor2),
    TextLine(kProcessorType, kProcessorTypeValue1 + processor),
    TextLine(kProcessorSpeed, kProcessorSpeedValue1 + processor),
    TextLine(kProcessorCores, kProcessorCoresValue1 + processor),
    TextLine(kCacheSize, kCacheSizeValue1 + processor),
    TextLine(kProcessorStepping, kProcessorSteppingValue1 + processor),
    TextLine(kMicrocodeRevision, kMicrocodeRevisionValue1 + processor),
  });
}

Item MemoryDeviceLines(size_t array) {
  constexpr size_t kStringsPerLine = kMemoryDeviceValue2 - kMemoryDeviceValue1;
  const Field counts(kQvCpuFlagsVariable, &QvCpuFlagsRecord::memory_device_count);
  return Repeat(kMemoryLinesPerArray, [&](size_t line) {
    const size_t distance = (array * kMemoryLinesPerArray + line) * kStringsPerLine;
    return HideIf(IsBelow(counts[array].LowByte(), line + 1), {
      TextLine(kMemoryLocatorValue1 + distance, kMemoryDeviceValue1 + distance),
    });
  });
}

Item FirmwareLines() {
  const Field embedded_controller = Feature(&PlatformSupportRecord::embedded_controller);
  return Group({
    TextLine(kSystemBios, kSystemBiosValue),
    IfPresent(Feature(&PlatformSupportRecord::management_engine), {
      TextLine(kMeVersion, kMeVersionValue),
      TextLine(kMeMode, kMeModeValue),
    }),
    IfPresent(embedded_controller, {
      TextLine(kEmbeddedControllerVersion, kEmbeddedControllerVersionValue),
    }),
    HideIf(!IsOff(embedded_controller), {TextLine(kSuperIoVersion, kSuperIoVersionValue)}),
    TextLine(kVideoVersion, kVideoVersionValue),
    CountedLines(kTypeCVersion, kTypeCVersionValue1, kTypeCVersionValue6,
                 kTypeCControllerCountVariable),
  });
}

Item DeviceLines() {
  return Group({
    TextLine(kAudioController, kAudioControllerValue),
    IfPresent(Feature(&PlatformSupportRecord::first_mac_address), {
      TextLine(kMacAddress1, kMacAddressValue1),
    }),
    IfPresent(Feature(&PlatformSupportRecord::second_mac_address), {
      TextLine(kMacAddress2, kMacAddressValue2),
    }),
    IfPresent(Feature(&PlatformSupportRecord::primary_battery), {
      TextLine(kPrimaryBattery, kPrimaryBatteryValue),
    }),
    IfPresent(Feature(&PlatformSupportRecord::secondary_battery), {
      TextLine(kSecondaryBattery, kSecondaryBatteryValue),
    }),
    IfPresent(Feature(&PlatformSupportRecord::panel), {
      TextLine(kPanelType, kPanelTypeValue),
      TextLine(kPanelSerialNumber, kPanelSerialNumberValue),
    }),
    TextLine(kOtherDevice1, kOtherDeviceValue1),
    TextLine(kOtherDevice2, kOtherDeviceValue2),
    TextLine(kOtherDevice3, kOtherDeviceValue3),
    TextLine(kOtherDevice4, kOtherDeviceValue4),
  });
}

}  // namespace

Form SystemInformationForm() {
  return {kSystemInformationForm, kSystemInformation, {
    Link(kAdvancedSystemInformation, kAdvancedInformationForm),
    BlankLine(),
    TextLine(kProductName, kProductNameValue),
    IfPresent(ProcessorPresent(0), {TextLine(kProcessor1, kProcessorTypeValue1)}),
    IfPresent(ProcessorPresent(1), {TextLine(kProcessor2, kProcessorTypeValue2)}),
    TextLine(kMemorySize, kMemorySizeValue),
    TextLine(kSystemBios, kSystemBiosValue),
    BlankLine(),
    IdentityLines(),
  }};
}

Form AdvancedInformationForm() {
  return {kAdvancedInformationForm, kAdvancedSystemInformation, {
    TextLine(kProductName, kProductNameValue),
    TextLine(kProductFamily, kProductFamilyValue),
    IdentityLines(),
    TextLine(kBuildId, kBuildIdValue),
    IfPresent(Display(&SetupMemFlagsRecord::advanced_view), {
      TextLine(kBoardId, kBoardIdValue),
      TextLine(kBoardSerialNumber, kBoardSerialNumberValue),
      CountedLines(kFeatureByte, kFeatureByteValue1, kFeatureByteValue5,
                   Display(&SetupMemFlagsRecord::feature_byte_lines)),
    }),
    ProcessorLines(0),
    ProcessorLines(1),
    BlankLine(),
    Subtitle(kMemory),
    TextLine(kMemorySize, kMemorySizeValue),
    TextLine(kMemorySpeed, kMemorySpeedValue),
    MemoryDeviceLines(0),
    MemoryDeviceLines(1),
    BlankLine(),
    Subtitle(kFirmware),
    FirmwareLines(),
    BlankLine(),
    Subtitle(kDevices),
    DeviceLines(),
    Label(kInformationLabel),
    Label(kEndLabel),
  }};
}

}  // namespace qv::setup_pages
