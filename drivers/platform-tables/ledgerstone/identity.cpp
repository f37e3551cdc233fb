#include "drivers/platform-tables/ledgerstone/identity.h"

#include "lib/uefi/dxe/hob.h"
#include "lib/uefi/dxe/pcd.h"
#include "lib/uefi/format.h"
#include "lib/uefi/variables.h"
#include "qv/platform.h"
#include "qv/platform_services.h"
#include "qv/setting_strings.h"

namespace qv::ledgerstone {
namespace {

constexpr size_t kBuildNumberDigits = 4;

// Stays blank without a source of random bytes, so that a later start can try again.
Guid NewUuid() {
  const auto* random = Locate<RandomServicesProtocol>();
  if (!random || !random->GetRandomBytes) return kBlankUuid;
  Guid uuid = kBlankUuid;
  return random->GetRandomBytes(&uuid, sizeof uuid).IsError() ? kBlankUuid : uuid;
}

Result<MudRecord> ReadMachineData() {
  MudRecord machine = TRY(ReadVariable(kMudVariable));
  if (machine.system_uuid == kBlankUuid) {
    machine.system_uuid = NewUuid();
    Ignore(WriteVariable(kMudVariable, machine));
  }
  const Guid override_uuid = GetVariableAlloc(kUuidOverrideVariable).ValueOr(kBlankUuid);
  if (override_uuid != kBlankUuid) machine.system_uuid = override_uuid;
  return machine;
}

std::optional<BiosIdRecord> ReadBiosId() {
  const std::optional<MutableBytes> payload = FindGuidHob(kBiosIdHobGuid);
  if (!payload) return std::nullopt;
  return LoadRecord<BiosIdRecord>(*payload);
}

Result<PoolText> ReadFactoryText(CText name) {
  Result<PoolText> text = ReadTextVariable(name, kFactoryVariableGuid);
  if (text.IsError() && text.status() != Status::kOutOfResources) return PoolText();
  return text;
}

uint8_t CurrentLanguageIndex() {
  const auto* languages = Locate<LanguageIndexProtocol>();
  uint8_t index = 0;
  return languages && languages->GetLanguageIndex(&index) == Status::kSuccess ? index : 0;
}

void PublishVersion(const BiosIdRecord& bios) {
  const PlatformTokens& tokens = ThisPlatform().tokens;
  const uint32_t combined =
      (uint32_t{bios.version_major} << 8 | bios.release_major) << 8 | bios.release_minor;
  Ignore(SetPcd<uint16_t>(tokens.version_major, bios.version_major));
  Ignore(SetPcd<uint16_t>(tokens.release_major, bios.release_major));
  Ignore(SetPcd<uint32_t>(tokens.combined_version, combined));
}

void PublishBuildNumber(uint16_t build_number) {
  const auto* settings = Locate<SettingStringProtocol>();
  if (!settings) return;
  const auto text = Format<kBuildNumberDigits>(u"%04d", build_number);
  Ignore(settings->Set(SettingItem::kBuildNumber, text.c_str()));
  Ignore(SetPcdBytes(ThisPlatform().tokens.build_number, BytesWithTerminator(text)));
}

}  // namespace

Identity CollectIdentity(Result<PoolText> manufacturer) {
  return {
      .manufacturer = std::move(manufacturer),
      .bios = ReadBiosId(),
      .machine = ReadMachineData().ValueOr({}),
      .tags = ReadVariable(kTagsVariable).ValueOr({}),
      .feature_byte = ReadFactoryText(kFactoryConfigVariable.name),
      .build_id = ReadFactoryText(kBuildIdVariable.name),
      .baseboard_product_id = GetPcd<uint16_t>(ThisPlatform().tokens.baseboard_product_id),
      .language_index = CurrentLanguageIndex(),
  };
}

void PublishIdentity(const Identity& identity) {
  if (identity.manufacturer) {
    Ignore(SetPcdBytes(ThisPlatform().tokens.manufacturer_name,
                       BytesWithTerminator(*identity.manufacturer)));
  }
  if (identity.bios) {
    PublishVersion(*identity.bios);
    PublishBuildNumber(identity.bios->build_number);
  }
}

}  // namespace qv::ledgerstone
