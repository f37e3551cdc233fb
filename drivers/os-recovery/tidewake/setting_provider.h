// The values of the recovery settings: four switches in QvZor or its copy, and six read-only texts
// from the provisioning.
#pragma once

#include "qv/setting_registry.h"

namespace qv::tidewake {

// How the provider's members name a setting.
enum class SettingIndex : uint32_t {
  kRecovery,
  kFromNetwork,
  kAfterBootFailure,
  kPromptFirst,
  kImageUrl,
  kAgentUrl,
  kAgentUserName,
  kAgentVersion,
  kImageUserName,
  kImageVersion,
};

extern const OsRecoverySettingProviderProtocol kSettingProvider;

}  // namespace qv::tidewake
