// The Advanced pages about the hardware: the processor, slots, built-in devices and ports.
#include "qv/platform_settings/devices.h"

#include "drivers/setup-pages/forms/forms.h"
#include "qv/platform_settings/system.h"

namespace qv::setup_pages {
namespace {

QuestionItem Switch(const Field& field, StringId device) {
  return CheckBox(field, {device, kSwitchOffHelp}).Default(true);
}

Item DrivePorts() {
  constexpr StringId kNames[] = {kSata0, kSata1, kSata2, kSata3, kSata4, kSata5};
  const Field enabled(kDrivePortsVariable, &DrivePortsRecord::enabled);
  return Repeat(std::size(kNames), [&](size_t port) {
    return Switch(enabled[port], kNames[port]);
  });
}

Item ExpansionSlots() {
  constexpr StringId kNames[kExpansionSlotCount] = {
    kPciExpress1, kPciExpress2, kPciExpress3, kPciExpress4, kPciExpress5, kM2Storage, kM2Wireless,
  };
  const Field present(kExpansionSlotInfoVariable, &ExpansionSlotInfoRecord::present);
  const Field enabled(kExpansionSlotsVariable, &ExpansionSlotsRecord::enabled);
  return Repeat(kExpansionSlotCount, [&](size_t slot) {
    return IfPresent(present[slot], {
      Switch(enabled[slot], kNames[slot]).Interactive(kExpansionSlotQuestions[slot]),
    });
  });
}

Item Dash(const Platform& platform) {
  Item dash = CheckBox(kDashControlVariable, {kDash, kDashHelp});
  return HasDashFactoryFlag(platform) ? HideIf(IsOn(kHideDashVariable), {dash}) : dash;
}

Item WakeOnLanChoice(const Platform& platform) {
  const bool has_handler = platform.has_wake_on_lan_handler;
  const Caption caption = has_handler ? Caption(kWakeOnLan, kWakeOnLanHelp) : kWakeOnLan;
  return OneOf(Field(kDeviceOptionsVariable, &DeviceOptionsRecord::wake_on_lan), caption, {
    {WakeOnLan::kDisabled, kDisabled},
    {WakeOnLan::kBootToNetwork, kBootToNetwork},
    {WakeOnLan::kBootToHardDrive, kBootToHardDrive},
    {WakeOnLan::kNormalBootOrder, kBootToNormalOrder},
  }).Id(has_handler ? kWakeOnLanQuestion : kPlainWakeOnLanQuestion);
}

Item AudioDevices() {
  using Record = AudioDevicesRecord;
  const auto present = [](auto device) { return Field(kAudioPresentVariable, device); };
  const auto enabled = [](auto device) { return Field(kAudioEnabledVariable, device); };
  return IfPresent(present(&Record::controller), {
    Switch(enabled(&Record::controller), kAudioDevice),
    GreyIf(IsOff(enabled(&Record::controller)), {
      IfPresent(present(&Record::microphone), {
        Switch(enabled(&Record::microphone), kMicrophone).Interactive(kMicrophoneQuestion),
      }),
      IfPresent(present(&Record::speakers), {
        Switch(enabled(&Record::speakers), kInternalSpeakers),
      }),
      IfPresent(present(&Record::headphones), {
        Switch(enabled(&Record::headphones), kHeadphoneOutput),
      }),
    }),
  });
}

Item DustFilter() {
  const Field remind(kDustFilterVariable, &DustFilterRecord::remind);
  const Field days(kDustFilterVariable, &DustFilterRecord::days);
  return IfPresent(Feature(&PlatformSupportRecord::dust_filter), {
    CheckBox(remind, {kDustFilter, kDustFilterHelp}).Interactive(kDustFilterQuestion),
    GreyIf(IsOff(remind), {Number(days, kDustFilterDays, {15, 180, 15}).Default(60)}),
  });
}

// The ports on one side of the case, under a switch for all of them.
template <class PresentPorts, class EnabledPorts>
Item UsbPorts(StringId side, Boolean UsbPortsRecord::*all, PresentPorts present,
              EnabledPorts enabled) {
  return IfPresent(Field(kUsbPortsPresentVariable, present)[0], {
    Switch(Field(kUsbPortsVariable, all), side),
    GreyIf(IsOff(Field(kUsbPortsVariable, all)), {
      Repeat(kUsbPortsPerSide, [&](size_t port) {
        return IfPresent(Field(kUsbPortsPresentVariable, present)[port], {
          Switch(Field(kUsbPortsVariable, enabled)[port], Nth(kUsb1, port)),
        });
      }),
    }),
  });
}

Item LegacyPorts() {
  using Record = LegacyPortOptionsRecord;
  const Options serial = {
    {PortResources::kAutomatic, kAutomatic},
    {PortResources::k3F8, kIo3F8},
    {PortResources::k2F8, kIo2F8},
    {PortResources::k3E8, kIo3E8},
    {PortResources::k2E8, kIo2E8},
  };
  const Options parallel = {
    {PortResources::kAutomatic, kAutomatic},
    {PortResources::k378, kIo378},
    {PortResources::k278, kIo278},
    {PortResources::k3BC, kIo3BC},
  };
  const struct {
    Boolean Record::*enabled;
    StringId name;
    const Options& resources;
  } ports[] = {
    {&Record::serial_a, kSerialPortA, serial},
    {&Record::serial_b, kSerialPortB, serial},
    {&Record::serial_c, kSerialPortC, serial},
    {&Record::serial_d, kSerialPortD, serial},
    {&Record::parallel_a, kParallelPortA, parallel},
    {&Record::parallel_b, kParallelPortB, parallel},
  };
  const Field resources(kLegacyResourcesVariable, &LegacyResourcesRecord::ports);
  return Repeat(std::size(ports), [&](size_t i) {
    const Field enabled(kLegacyPortOptionsVariable, ports[i].enabled);
    return IfPresent(Feature(&PlatformSupportRecord::legacy_ports)[i], {
      Switch(enabled, ports[i].name),
      GreyIf(IsOff(enabled), {OneOf(resources[i], kPortResources, ports[i].resources)}),
    });
  });
}

}  // namespace

Form SystemOptionsForm(const Platform& platform) {
  const auto virtualization = [](auto member) { return Field(kVirtualizationVariable, member); };
  return {kSystemOptionsForm, kSystemOptions, {
    Settings({
      CheckBox(virtualization(&VirtualizationRecord::processor), kVirtualization).Default(true),
      CheckBox(virtualization(&VirtualizationRecord::io), kIoVirtualization).Default(true),
      OnlyWhen(HasSpectreMitigation(platform), {
        CheckBox(Field(kSecurityPatchVariable, &SecurityPatchRecord::spectre_variant_2),
                 kSpectreMitigation),
      }),
      CheckBox(Field(kSerrVariable, &SerrRecord::report_errors), kReportSerr).Default(true),
      OneOf(kPowerButtonOverrideVariable, {kPowerButtonOverride, kPowerButtonOverrideHelp}, {
        {PowerButtonOverride::kDisabled, kDisabled},
        {PowerButtonOverride::kFourSeconds, kFourSeconds},
        {PowerButtonOverride::kFifteenSeconds, kFifteenSeconds},
      }).Default(PowerButtonOverride::kFourSeconds).Interactive(kPowerButtonOverrideQuestion),
      Dash(platform),
      BlankLine(),
      Subtitle(kDrivePorts),
      IfPresent(Feature(&PlatformSupportRecord::raid), {
        Action(kConfigureRaid, kConfigureRaidQuestion),
      }),
      DrivePorts(),
      BlankLine(),
      Subtitle(kExpansionSlots),
      ExpansionSlots(),
    }),
  }};
}

Form BuiltInDevicesForm(const Platform& platform) {
  const Field video(kIntegratedVideoVariable, &IntegratedVideoRecord::enabled);
  return {kBuiltInDevicesForm, kBuiltInDevices, {
    Settings({
      Switch(Field(kDeviceOptionsVariable, &DeviceOptionsRecord::embedded_lan), kEmbeddedLan),
      WakeOnLanChoice(platform),
      IfPresent(Feature(&PlatformSupportRecord::wireless), {
        Switch(Field(kWirelessVariable, &WirelessRecord::lan), kWirelessLan),
        Switch(Field(kWirelessVariable, &WirelessRecord::bluetooth), kBluetooth),
      }),
      BlankLine(),
      Switch(video, kIntegratedVideo),
      GreyIf(IsOff(video), {
        OneOf(Field(kVideoMemoryVariable, &VideoMemoryRecord::size), kVideoMemorySize, {
          {VideoMemory::kAutomatic, kAutomatic},
          {VideoMemory::k256Megabytes, kMegabytes256},
          {VideoMemory::k512Megabytes, kMegabytes512},
          {VideoMemory::k1024Megabytes, kMegabytes1024},
        }),
      }),
      AudioDevices(),
      IfPresent(kInternalUsbPresentVariable, {
        Switch(kInternalUsbEnabledVariable, kInternalUsbPort),
      }),
      BlankLine(),
      Number(kIdleFanSpeedVariable, kIdleFanSpeed, {0, 100}),
      DustFilter(),
    }),
    Label(kBuiltInDevicesLabel),
    Label(kEndLabel),
  }};
}

Form PortOptionsForm() {
  return {kPortOptionsForm, kPortOptions, {
    Settings({
      UsbPorts(kFrontUsbPorts, &UsbPortsRecord::all_front, &UsbPortsPresentRecord::front,
               &UsbPortsRecord::front),
      UsbPorts(kRearUsbPorts, &UsbPortsRecord::all_rear, &UsbPortsPresentRecord::rear,
               &UsbPortsRecord::rear),
      IfPresent(kTypeCControllerCountVariable, {
        Switch(Field(kTypeCControllerVariable, &DeviceSwitchRecord::enabled), kTypeCController),
      }),
      IfPresent(kCardReaderPresentVariable, {
        Switch(Field(kCardReaderVariable, &DeviceSwitchRecord::enabled), kMediaCardReader),
      }),
      BlankLine(),
      LegacyPorts(),
      CheckBox(Field(kLegacyResourcesVariable, &LegacyResourcesRecord::locked),
               {kLockLegacyResources, kLockLegacyResourcesHelp}),
    }),
    Label(kPortsLabel),
    Label(kEndLabel),
  }};
}

Form GraphicsForm() {
  return {kGraphicsForm, kGraphics, {
    Settings({
      OneOf(Field(kGraphicsVariable, &GraphicsRecord::primary_display), kPrimaryDisplay, {
        {PrimaryDisplay::kAutomatic, kAutomatic},
        {PrimaryDisplay::kIntegrated, kIntegratedVideo},
        {PrimaryDisplay::kExpansionCard, kExpansionCard},
      }),
    }),
    Label(kGraphicsLabel),
    Label(kEndLabel),
  }};
}

}  // namespace qv::setup_pages
