#include "drivers/authentication/power_on_policy.h"

#include "lib/uefi/dxe/smbios.h"
#include "lib/uefi/variables.h"

namespace qv::authentication {
namespace {

// A short variable does not count: its missing byte would read as permission to skip the password.
std::optional<PowerOnPasswordOptionsRecord> ReadOptions() {
  const auto& variable = kPowerOnPasswordOptionsVariable;
  PowerOnPasswordOptionsRecord options{};
  const Result<size_t> size = ReadVariable(variable.name, variable.vendor, MutableBytesOf(options));
  if (size.ValueOr(0) != sizeof options) return std::nullopt;
  return options;
}

bool IsLanRemoteWake() {
  const std::optional<SmbiosRecord> system = FirstSmbiosRecord(SmbiosSystemInformation::kType);
  return system && system->As<SmbiosSystemInformation>().wake_up_type == WakeUpType::kLanRemote;
}

bool WolPolicyRequiresPassword() {
  const auto options = ReadOptions();
  return !options || options->required_on_lan_wake == kSettingOn;
}

}  // namespace

PowerOnPasswordPolicy ReadPowerOnPasswordPolicy() {
  const auto options = ReadOptions();
  return options ? options->change_policy : PowerOnPasswordPolicy::kNoChange;
}

bool IsUnattendedLanWake() { return IsLanRemoteWake() && !WolPolicyRequiresPassword(); }

}  // namespace qv::authentication
