#include "board/settings/catalogue.h"

#include "board/variables.h"
#include "lib/ifr/opcodes.h"
#include "lib/uefi/variables.h"
#include "qv/boot_order.h"
#include "qv/factory.h"
#include "qv/platform_settings/devices.h"
#include "qv/platform_support.h"
#include "qv/setup_display.h"
#include "qv/setup_form_packages.h"

namespace qv::board {
namespace {

constexpr Variable<Boolean> kSettingsCreatedVariable{u"SettingsCreated", kBoardVariableGuid,
                                                     kPersistentPreBoot};

template <class... Records>
bool IsOneOf(const ifr::Varstore& varstore, const Variable<Records>&... variables) {
  return ((varstore.name.view() == variables.name && varstore.vendor == variables.vendor) || ...);
}

bool IsFlagRecord(const ifr::Varstore& varstore) {
  return IsOneOf(varstore, kPlatformSupportVariable, kSetupMemFlagsVariable,
                 kSetupMiscMemFlagsVariable, kSecurityMemFlagsVariable,
                 kMudAndSysIdsDisplayVariable, kRestoreApplyDisplayVariable, kPwDisplayVariable,
                 kSecurePlatformManagementDisplayVariable, kQvCpuFlagsVariable);
}

Setting::Kind KindOf(const ifr::Varstore& varstore, bool on_security_pages) {
  if (varstore.vendor == kFactoryVariableGuid || IsOneOf(varstore, kTagsVariable)) {
    return Setting::Kind::kIdentity;
  }
  if (IsOneOf(varstore, kQvZorVariable)) return Setting::Kind::kRecovery;
  return on_security_pages ? Setting::Kind::kSecurity : Setting::Kind::kGeneral;
}

template <class Record>
void SetDefault(ifr::VarstoreList& list, const Variable<Record>& variable,
                const std::type_identity_t<Record>& record) {
  if (ifr::Varstore* varstore = ifr::FindVarstore(list, variable.name, variable.vendor)) {
    CopyMemBounded(varstore->defaults, BytesOf(record));
  }
}

// What the forms leave to the platform: the boot lists are in use, and this is what it is fitted
// with.
void AddBoardDefaults(ifr::VarstoreList& list) {
  SetDefault(list, kUefiBootOrderVariable, {.list_enabled = true});
  SetDefault(list, kLegacyBootOrderVariable, {.list_enabled = true});
  SetDefault(list, kUuidOverrideVariable, kBlankUuid);
  SetDefault(list, kAudioAlertVariable, {.supported = true});
  SetDefault(list, kExpansionSlotInfoVariable, {.present = {true, true, true, true}});
  SetDefault(list, kUsbPortsPresentVariable,
             {.front = {true, true}, .rear = {true, true, true, true}});
}

Status AddVarstoresOf(Bytes package, ifr::VarstoreList& list) {
  return ifr::MergeVarstores(ifr::FindFormSet(ifr::Packages(package)), list);
}

bool EndsBeforeItsSwitch(const Variable<BootOrderRecord>& order) {
  std::array<uint8_t, offsetof(BootOrderRecord, list_enabled)> start{};
  return !ReadVariable(order.name, order.vendor, start).IsError();
}

// Without legacy boot, setup greys the list's switch out: it was not the user who turned it off,
// and the user could not turn it on again.
Status KeepUefiListOn() {
  BootOrderRecord order = TRY(GetVariableAlloc(kUefiBootOrderVariable));
  if (order.list_enabled || TRY(ReadVariable(kSecurityOptionsVariable)).legacy_boot_available) {
    return Status::kSuccess;
  }
  order.list_enabled = true;
  return WriteVariable(kUefiBootOrderVariable, order);
}

template <class... Records>
bool AllExist(const Variable<Records>&... variables) {
  return (VariableExists(variables.name, variables.vendor) && ...);
}

Status CreateIfMissing(const Setting& setting) {
  const bool missing = ReadVariable(setting.name, setting.vendor, {}).status() == Status::kNotFound;
  if (!missing || setting.kind == Setting::Kind::kRecovery) return Status::kSuccess;
  return WriteVariable(setting.name, setting.vendor, kPersistent, setting.defaults);
}

// With zeros, which is how the drivers have been reading it.
Status PadIfShort(const Setting& setting) {
  PoolBytes value = TRY(GetVariableSized(setting.name, setting.vendor));
  if (value.size() >= setting.size()) return Status::kSuccess;
  TRY(value.Resize(setting.size()));
  return StoreSetting(setting, value);
}

}  // namespace

Result<PoolVector<Setting>> ListSettings() {
  // The third platform has every setting of the other two, so one variable store serves all boards.
  const SetupFormPackages& forms = SetupFormPackagesOf(kThirdPlatform);
  ifr::VarstoreList varstores;
  TRY(AddVarstoresOf(forms.security, varstores));
  const size_t security_count = varstores.size();
  TRY(AddVarstoresOf(forms.main, varstores));
  TRY(AddVarstoresOf(forms.advanced, varstores));
  AddBoardDefaults(varstores);

  PoolVector<Setting> settings;
  for (size_t i = 0; i < varstores.size(); ++i) {
    if (IsFlagRecord(varstores[i])) continue;
    const Setting::Kind kind = KindOf(varstores[i], i < security_count);
    TRY(settings.Append({std::move(varstores[i]), kind}));
  }
  return settings;
}

Status StoreSetting(const Setting& setting, Bytes value) {
  VariableAttributes attributes = kPersistent;
  Ignore(GetVariableSized(setting.name, setting.vendor, &attributes));
  return WriteVariable(setting.name, setting.vendor, attributes, value);
}

Status CreateSettingsOnFirstStart() {
  if (ReadVariable(kSettingsCreatedVariable)) return Status::kSuccess;
  for (const Setting& setting : TRY(ListSettings())) TRY(CreateIfMissing(setting));
  return WriteVariable(kSettingsCreatedVariable, true);
}

Status RestoreLostBootSettings() {
  for (const auto& order : {kUefiBootOrderVariable, kLegacyBootOrderVariable}) {
    if (EndsBeforeItsSwitch(order)) TRY(DeleteVariable(order));
  }
  Ignore(KeepUefiListOn());
  if (AllExist(kUefiBootOrderVariable, kLegacyBootOrderVariable, kBootOptionsVariable)) {
    return Status::kSuccess;
  }
  return CompleteSettings();
}

Status CompleteSettings() {
  for (const Setting& setting : TRY(ListSettings())) {
    Ignore(CreateIfMissing(setting));
    Ignore(PadIfShort(setting));
  }
  return Status::kSuccess;
}

}  // namespace qv::board
