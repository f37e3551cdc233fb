#include "drivers/os-recovery/tidewake/setting_provider.h"

#include "lib/driver-support/provisioning.h"
#include "lib/driver-support/setting_buffers.h"
#include "lib/uefi/format.h"
#include "lib/uefi/protocols.h"
#include "qv/recovery_provisioning.h"
#include "qv/settings.h"

namespace qv::tidewake {
namespace {

using enum SettingIndex;
using Provisioning = OsRecoveryProvisioningProtocol;
using FieldAccess = VariableFieldAccessProtocol;

struct Switch {
  SettingIndex index;
  size_t offset;
  bool lockable;  // By the provisioning's policy.
};
constexpr Switch kSwitches[] = {
    {kRecovery, offsetof(QvZorRecord, recovery_enabled), true},
    {kFromNetwork, offsetof(QvZorRecord, recover_from_network), true},
    {kAfterBootFailure, offsetof(QvZorRecord, recover_after_boot_failure), false},
    {kPromptFirst, offsetof(QvZorRecord, prompt_before_boot_failure_recovery), false},
};

enum class Detail { kUrl, kUserName, kVersion };

struct ProvisionedText {
  SettingIndex index;
  decltype(&Provisioning::GetAgentProvisioning) source;
  Detail detail;
};
constexpr ProvisionedText kProvisionedTexts[] = {
    {kAgentUrl, &Provisioning::GetAgentProvisioning, Detail::kUrl},
    {kAgentUserName, &Provisioning::GetAgentProvisioning, Detail::kUserName},
    {kAgentVersion, &Provisioning::GetAgentProvisioning, Detail::kVersion},
    {kImageUrl, &Provisioning::GetImageProvisioning, Detail::kUrl},
    {kImageUserName, &Provisioning::GetImageProvisioning, Detail::kUserName},
    {kImageVersion, &Provisioning::GetImageProvisioning, Detail::kVersion},
};

template <class Row, size_t kCount>
const Row* Find(const Row (&rows)[kCount], uint32_t index) {
  const Row* found = std::ranges::find(rows, SettingIndex{index}, &Row::index);
  return found == std::end(rows) ? nullptr : found;
}

Status AppendTextValue(ValueStream& stream, Bytes value) {
  if (value.size() > UINT16_MAX) return Status::kBadBufferSize;
  const TextValueHeader header{TextValueHeader::kTag, static_cast<uint16_t>(value.size())};
  TRY(StreamAppend(stream, BytesOf(header)));
  return StreamAppend(stream, value);
}

Status AppendVersion(ValueStream& stream, uint16_t version) {
  std::array<char16_t, 6> digits{};
  FormatInto(digits, u"%u", {version});
  return AppendTextValue(stream, BytesOf(digits));
}

Status GetProvisioningSetting(const ProvisionedText& setting, ValueStream& stream) {
  const Provisioning* provisioning = TRY(Require<Provisioning>());
  ProvisioningData data{};
  const ProvisionedTexts texts = TRY(TakeProvisioning(provisioning->*setting.source, data));
  if (setting.detail == Detail::kVersion) return AppendVersion(stream, data.version);
  const SecretText& text = setting.detail == Detail::kUrl ? texts.url : texts.user_name;
  return AppendTextValue(stream, BytesWithTerminator(text.c_str()));
}

Status CheckNotLocked(const Switch& setting) {
  if (!setting.lockable) return Status::kSuccess;
  ProvisioningPolicy policy{};
  TRY(TRY(Require<Provisioning>())->GetPolicy(&policy));
  const bool locked = (policy.locks & ProvisioningPolicy::kSwitchLocks) != 0;
  return locked ? Status::kWriteProtected : Status::kSuccess;
}

template <const Variable<QvZorRecord>& kStore>
Status EFIAPI GetRecoverySetting(uint32_t index, ValueStream* value, void* context) {
  if (!value || !context) return Status::kInvalidParameter;
  const ProvisionedText* text = Find(kProvisionedTexts, index);
  if (text) return GetProvisioningSetting(*text, *value);
  const Switch* setting = Find(kSwitches, index);
  const auto* access = Locate<FieldAccess>();
  if (!setting || !access) return Status::kNotFound;
  return access->Read(value, kStore.name, &kStore.vendor, setting->offset, FieldKind::kEnumeration,
                      sizeof(Boolean), context);
}

template <const Variable<QvZorRecord>& kStore>
Status EFIAPI SetRecoverySetting(uint32_t index, ValueStream* value, void* context) {
  if (!value || !context) return Status::kInvalidParameter;
  const Switch* setting = Find(kSwitches, index);
  const auto* access = Locate<FieldAccess>();
  if (!setting || !access) return Status::kNotFound;
  TRY(CheckNotLocked(*setting));
  return access->Write(value, kStore.name, &kStore.vendor, setting->offset, FieldKind::kEnumeration,
                       sizeof(Boolean), context);
}

Status EFIAPI ReturnUnsupported(uint32_t, ValueStream*, void*) { return Status::kUnsupported; }

}  // namespace

constexpr OsRecoverySettingProviderProtocol kSettingProvider{{
    .GetLive = GetRecoverySetting<kQvZorVariable>,
    .SetLive = SetRecoverySetting<kQvZorVariable>,
    .Unsupported = ReturnUnsupported,
    .GetCopy = GetRecoverySetting<kQvZorCopyVariable>,
    .SetCopy = SetRecoverySetting<kQvZorCopyVariable>,
}};

}  // namespace qv::tidewake
