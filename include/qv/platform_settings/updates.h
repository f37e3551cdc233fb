// Settings of firmware updates, network transfers and remote diagnostics. Setup edits them, and
// only the platform reads them.
#pragma once

#include "qv/settings.h"

namespace qv {

enum class ServerChoice : uint8_t { kQvServer, kCustomAddress };
enum class Frequency : uint8_t { kDaily, kWeekly, kMonthly };
enum class AddressSource : uint8_t { kAutomatic, kManual };
enum class RollbackPolicy : uint8_t { kAnyVersion, kDownToMinimum };
enum class AutomaticUpdates : uint8_t { kDisabled, kAsk, kInstall };

using NetworkText = std::array<char16_t, 256>;

inline constexpr Variable<Boolean> kUpdatesFromOsVariable{u"QV_FwUpdate", kSettingsVariableGuid};
inline constexpr Variable<Boolean> kUpdatesFromNetworkVariable{u"QvNetUpdateBiosViaNetwork",
                                                               kSettingsVariableGuid};
inline constexpr Variable<RollbackPolicy> kBiosRollbackVariable{u"BiosRollback",
                                                                kSettingsVariableGuid};

struct MinimumBiosVersionRecord {
  uint16_t version_major;
  uint16_t release_major;
  uint16_t release_minor;
};
static_assert(sizeof(MinimumBiosVersionRecord) == 6);
inline constexpr Variable<MinimumBiosVersionRecord> kMinimumBiosVersionVariable{
    u"BiosFeatureMajorMinorVersion", kSettingsVariableGuid};

inline constexpr Variable<Boolean> kCheckForUpdatesOnNextBootVariable{
    u"QvNetBiosUpdateForceCheckOnNextReboot", kSettingsVariableGuid};
inline constexpr Variable<AutomaticUpdates> kAutomaticUpdatesVariable{
    u"QvNetBiosUpdateAutomaticSetting", kSettingsVariableGuid};
inline constexpr Variable<Frequency> kUpdateFrequencyVariable{u"QvNetBiosUpdateFrequencyType",
                                                              kSettingsVariableGuid};
inline constexpr Variable<ServerChoice> kUpdateSourceVariable{
    u"QvNetBiosUpdateServerBaseSourceType", kSettingsVariableGuid};
inline constexpr Variable<NetworkText> kUpdateUrlVariable{
    u"QvNetBiosUpdateServerBaseUserDefinedUrl", kSettingsVariableGuid};

inline constexpr Variable<Boolean> kUseProxyVariable{u"QvNetworkTransferOptUseProxy",
                                                     kSettingsVariableGuid};
inline constexpr Variable<NetworkText> kProxyServerVariable{u"QvNetworkTransferOptProxyServer",
                                                            kSettingsVariableGuid};
inline constexpr Variable<AddressSource> kIpSourceVariable{u"QvNetworkTransferOptIpConfigMethods",
                                                           kSettingsVariableGuid};
inline constexpr Variable<NetworkText> kStaticIpVariable{u"QvNetworkTransferOptStaticIp",
                                                         kSettingsVariableGuid};
inline constexpr Variable<NetworkText> kStaticMaskVariable{u"QvNetworkTransferOptStaticMask",
                                                           kSettingsVariableGuid};
inline constexpr Variable<NetworkText> kStaticGatewayVariable{u"QvNetworkTransferOptStaticGateway",
                                                              kSettingsVariableGuid};
inline constexpr Variable<AddressSource> kDnsSourceVariable{u"QvNetworkTransferOptDnsOptions",
                                                            kSettingsVariableGuid};
inline constexpr Variable<NetworkText> kDnsAddressesVariable{u"QvNetworkTransferOptDns",
                                                             kNetworkDnsVariableGuid};
inline constexpr Variable<uint16_t> kTransferTimeoutVariable{
    u"QvNetworkTransferOptDataTransferTimeout", kSettingsVariableGuid};
inline constexpr Variable<Boolean> kBypassHttpCachesVariable{
    u"QvNetworkTransferOptForceHttpNoCache", kSettingsVariableGuid};
inline constexpr Variable<Boolean> kExtendedDhcpTimeoutVariable{u"ExtendedDHCPTimeout",
                                                                kSettingsVariableGuid};

struct [[gnu::packed]] RemoteDiagnosticsRecord {
  ServerChoice download_from;
  ServerChoice upload_to;
  Boolean scheduled;
  Frequency frequency;
  uint8_t reserved;
  NetworkText download_address;
  NetworkText upload_address;
  NetworkText username;
  NetworkText password;
};
static_assert(sizeof(RemoteDiagnosticsRecord) == 2053);
inline constexpr Variable<RemoteDiagnosticsRecord> kRemoteDiagnosticsVariable{
    u"QvRemoteDiagnosticsSettings", kSettingsVariableGuid};

inline constexpr Variable<std::array<uint8_t, 274>> kRemoteDiagnosticsResultVariable{
    u"QvRemoteDiagnosticsLastExecutionData", kSettingsVariableGuid};

}  // namespace qv
