// Firmware updates, and the other pages about what the firmware fetches from the network.
#include "qv/platform_settings/updates.h"

#include "drivers/setup-pages/forms/forms.h"
#include "qv/factory.h"
#include "qv/platform_settings/security.h"

namespace qv::setup_pages {
namespace {

Item UnlessNetworkUpdatesHidden(const Items& items) {
  const Field hidden(kFactoryConfigFlagsVariable, &FactoryConfigFlagsRecord::hide_network_update);
  return HideIf(IsOn(hidden), items);
}

QuestionItem FrequencyChoice(const Field& field) {
  return OneOf(field, kFrequency, {
    {Frequency::kDaily, kDaily},
    {Frequency::kWeekly, kWeekly},
    {Frequency::kMonthly, kMonthly},
  }).Default(Frequency::kMonthly);
}

// The choice of a server, and the editor of the address that the second choice needs.
Item Server(const Field& choice, StringId prompt, const Item& address_editor) {
  return Group({
    OneOf(choice, prompt, {
      {ServerChoice::kQvServer, kQvServer},
      {ServerChoice::kCustomAddress, kCustomAddress},
    }),
    GreyIf(Equals(choice, ServerChoice::kQvServer), {address_editor}),
  });
}

QuestionItem AddressSourceChoice(const Field& field, StringId prompt) {
  return OneOf(field, prompt, {
    {AddressSource::kAutomatic, kAutomatic},
    {AddressSource::kManual, kManual},
  });
}

}  // namespace

Form UpdateBiosForm() {
  const Field locked(kArdentineVariable, &ArdentineRecord::lock_bios_version);
  return {kUpdateBiosForm, kUpdateSystemBios, {
    TextLine(kBiosVersion, kBiosVersionValue),
    TextLine(kBiosReleaseDate, kBiosReleaseDateValue),
    TextLine(kBiosInstallDate, kBiosInstallDateValue),
    TextLine(kLastUpdateCheck, kLastUpdateCheckValue),
    BlankLine(),
    Settings({
      GreyIf(IsOn(locked), {
        UnlessNetworkUpdatesHidden({
          GreyIf(IsOff(kUpdatesFromNetworkVariable), {
            Action(kCheckWebForUpdates, kCheckWebQuestion),
            Action(kCheckNetworkForUpdates, kCheckNetworkQuestion),
          }),
        }),
        Action(kUpdateFromLocalMedia, kFirmwareUpdateLocalQuestion),
      }),
      BlankLine(),
      CheckBox(locked, {kLockBiosVersion, kLockBiosVersionHelp}),
      CheckBox(kUpdatesFromOsVariable, kUpdatesFromOs).Default(true),
      UnlessNetworkUpdatesHidden({
        CheckBox(kUpdatesFromNetworkVariable, kUpdatesFromNetwork).Default(true),
      }),
      OneOf(kBiosRollbackVariable, {kRollback, kRollbackHelp}, {
        {RollbackPolicy::kAnyVersion, kRollbackAny},
        {RollbackPolicy::kDownToMinimum, kRollbackRestricted},
      }),
      GreyIf(Equals(kBiosRollbackVariable, RollbackPolicy::kAnyVersion), {
        Action(kMinimumBiosVersion, kMinimumBiosVersionQuestion),
      }),
    }),
    UnlessNetworkUpdatesHidden({
      BlankLine(),
      Link(kUpdatePreferences, kUpdatePreferencesForm),
      Link(kNetworkConfiguration, kNetworkConfigurationForm),
    }),
  }};
}

Form UpdatePreferencesForm() {
  return {kUpdatePreferencesForm, kUpdatePreferences, {
    Settings({
      CheckBox(kCheckForUpdatesOnNextBootVariable, kCheckOnNextBoot),
      Server(kUpdateSourceVariable, kUpdateSource, Action(kEditCustomUrl, kEditCustomUrlQuestion)),
      OneOf(kAutomaticUpdatesVariable, kAutomaticUpdates, {
        {AutomaticUpdates::kDisabled, kDisabled},
        {AutomaticUpdates::kAsk, kAskBeforeInstalling},
        {AutomaticUpdates::kInstall, kInstallWithoutAsking},
      }),
      GreyIf(Equals(kAutomaticUpdatesVariable, AutomaticUpdates::kDisabled), {
        FrequencyChoice(kUpdateFrequencyVariable),
      }),
    }),
  }};
}

Form NetworkConfigurationForm() {
  return {kNetworkConfigurationForm, kNetworkConfiguration, {
    Settings({
      CheckBox(kUseProxyVariable, kUseProxy),
      GreyIf(IsOff(kUseProxyVariable), {Action(kEditProxyServer, kEditProxyQuestion)}),
      BlankLine(),
      AddressSourceChoice(kIpSourceVariable, kIpv4Configuration)
          .Interactive(kIpv4ConfigurationQuestion),
      GreyIf(Equals(kIpSourceVariable, AddressSource::kAutomatic), {
        Action(kIpv4Address, kIpv4AddressQuestion),
        Action(kIpv4SubnetMask, kIpv4SubnetMaskQuestion),
        Action(kIpv4Gateway, kIpv4GatewayQuestion),
      }),
      AddressSourceChoice(kDnsSourceVariable, kDnsConfiguration),
      GreyIf(Equals(kDnsSourceVariable, AddressSource::kAutomatic), {
        Action(kDnsAddresses, kDnsAddressesQuestion),
      }),
      BlankLine(),
      Number(kTransferTimeoutVariable, kTransferTimeout, {10, 3600}).Default(100),
      CheckBox(kBypassHttpCachesVariable, kBypassHttpCaches),
    }),
    Action(kTestNetworkConnection, kTestConnectionQuestion),
  }};
}

Form NetworkSettingsForm() {
  return {kNetworkSettingsForm, kUpdateNetworkSettings, {
    Settings({
      CheckBox(kExtendedDhcpTimeoutVariable, {kExtendedDhcpTimeout, kExtendedDhcpTimeoutHelp}),
    }),
  }};
}

Form RemoteDiagnosticsForm() {
  using Record = RemoteDiagnosticsRecord;
  const auto setting = [](auto member) { return Field(kRemoteDiagnosticsVariable, member); };
  return {kRemoteDiagnosticsForm, kRemoteDiagnostics, {
    Settings({
      Server(setting(&Record::download_from), kDownloadFrom,
             Action(kCustomDownloadAddress, kDownloadAddressQuestion)),
      Server(setting(&Record::upload_to), kUploadTo, Group({
        Action(kCustomUploadAddress, kUploadAddressQuestion),
        Action(kUsername, kUsernameQuestion),
        Action(kPassword, kPasswordQuestion),
      })),
      BlankLine(),
      OneOf(setting(&Record::scheduled), kScheduledRuns, {{false, kNo}, {true, kYes}}),
      GreyIf(IsOff(setting(&Record::scheduled)), {FrequencyChoice(setting(&Record::frequency))}),
    }),
    Action(kLastResult, kLastResultQuestion),
  }};
}

}  // namespace qv::setup_pages
