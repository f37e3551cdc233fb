#include "drivers/os-recovery/tidewake/settings.h"

#include "drivers/os-recovery/tidewake/setting_provider.h"
#include "drivers/os-recovery/tidewake/switches.h"
#include "drivers/os-recovery/tidewake/tidewake.h"
#include "lib/uefi/driver.h"

namespace qv::tidewake {
namespace {

constexpr const char16_t* kOptionNames[] = {u"Disable", u"Enable"};

constexpr struct {
  EnumerationType type{kOptionNames, std::size(kOptionNames)};
  EnumerationOption options[2] = {kDisable, kEnable};
} kSwitchType;

constexpr TextType kTextType{.minimum_length = 0, .maximum_length = 256};

constexpr SettingRow Row(uint32_t id, const char16_t* name, SettingIndex index,
                         SettingRow::Flags flags, const void* type) {
  return {.name = name,
          .path = u"\\Advanced\\OS Recovery",
          .id = id,
          .flags = flags,
          .provider = &OsRecoverySettingProviderProtocol::kGuid,
          .provider_index = static_cast<uint64_t>(index),
          .type = type};
}

constexpr SettingRow SwitchRow(uint32_t id, const char16_t* name, SettingIndex index) {
  return Row(id, name, index, SettingRow::kEnumerationFlags, &kSwitchType);
}

constexpr SettingRow TextRow(uint32_t id, const char16_t* name, SettingIndex index) {
  return Row(id, name, index, SettingRow::kTextFlags, &kTextType);
}

using enum SettingIndex;

constexpr std::array kSwitchRows = {
    SwitchRow(0x6D60, u"OS Recovery", kRecovery),
    SwitchRow(0x6D65, u"Recover OS from Network", kFromNetwork),
    SwitchRow(0x6D6A, u"Recover OS after Boot Failure", kAfterBootFailure),
    SwitchRow(0x6D6F, u"Prompt before Boot Failure Recovery", kPromptFirst),
};

constexpr std::array kTextRows = {
    TextRow(0x6D79, u"OS Recovery Agent URL", kAgentUrl),
    TextRow(0x6D7E, u"OS Recovery Agent Username", kAgentUserName),
    TextRow(0x6D83, u"OS Recovery Agent Provisioning Version", kAgentVersion),
    TextRow(0x6D88, u"OS Recovery Image URL", kImageUrl),
    TextRow(0x6D8D, u"OS Recovery Image Username", kImageUserName),
    TextRow(0x6D92, u"OS Recovery Image Provisioning Version", kImageVersion),
};

}  // namespace

Status RecoverySettings::RegisterAtEndOfDxe() {
  if (IsInstalled<SmmEndOfDxeProtocol>()) return Register();
  return end_of_dxe_.Start(SmmEndOfDxeProtocol::kGuid, OnSmmEndOfDxeRegisterSettings);
}

Status EFIAPI RecoverySettings::OnSmmEndOfDxeRegisterSettings(const Guid*, void*, Handle) {
  return Instance<Tidewake>().settings.Register();
}

Status RecoverySettings::Register() {
  const auto* registry = TRY(Require<SettingRegistryProtocol>());
  TRY(registry->RegisterTexts(kTextRows.data(), kTextRows.size()));
  TRY(registry->RegisterEnumerations(kSwitchRows.data(), kSwitchRows.size()));
  return provider_.Install(&kSettingProvider);
}

}  // namespace qv::tidewake
