// Every setting by name, for the configuration tool. Once there is an administrator password, a
// change needs it.
#include "qv/settings_database.h"

#include "board/authentication/credentials/administrator.h"
#include "board/smm/services.h"
#include "board/smm/setting.h"

namespace qv::board {
namespace {

// The first setting that `matches`, or null.
template <class Predicate>
const Setting* FindSetting(Predicate matches) {
  for (const auto settings : {BuiltInSettings(), RegisteredSettings()}) {
    for (const Setting* setting : settings) {
      if (matches(*setting)) return setting;
    }
  }
  return nullptr;
}

const Setting* FindByName(Text name) {
  return FindSetting([&](const Setting& setting) { return setting.name() == name; });
}

uint16_t CountOf(SettingType type) {
  const auto has_type = [&](const Setting* setting) { return setting->type() == type; };
  return std::ranges::count_if(BuiltInSettings(), has_type) +
         std::ranges::count_if(RegisteredSettings(), has_type);
}

Status EFIAPI Prepare(size_t) { return Status::kSuccess; }

Status EFIAPI GetSettingCounts(uint16_t* strings, uint16_t* integers, uint16_t* enumerations,
                               uint16_t* ordered_lists, uint16_t* passwords) {
  *strings = CountOf(SettingType::kString);
  *integers = CountOf(SettingType::kInteger);
  *enumerations = CountOf(SettingType::kEnumeration);
  *ordered_lists = CountOf(SettingType::kOrderedList);
  *passwords = 1;
  return Status::kSuccess;
}

template <SettingType kType>
Status EFIAPI ReadSetting(uint32_t index, TextBuffer* name, TextBuffer* value, uint32_t*) {
  const Setting* setting =
      FindSetting([&](const Setting& each) { return each.type() == kType && index-- == 0; });
  if (!setting) return Status::kNotFound;
  TextAppend(*name, setting->name());
  TextClose(*name);
  TRY(setting->Read(*value));
  TextClose(*value);
  return Status::kSuccess;
}

Status SetSetupPassword(Text value, Text current) {
  constexpr Text kPrefix = kPlainPasswordPrefix;
  if (!value.starts_with(kPrefix)) return Status::kInvalidParameter;
  return ChangeAdminPassword(current, value.substr(kPrefix.size()));
}

Status EFIAPI SetSetting(TextBuffer* name, TextBuffer* value, TextBuffer* password) {
  if (TextOf(*name) == kSetupPasswordName) {
    return SetSetupPassword(TextOf(*value), TextOf(*password));
  }
  const Setting* setting = FindByName(TextOf(*name));
  if (!setting) return Status::kNotFound;
  TRY(CheckAdminPassword(TextOf(*password)));
  return setting->Write(TextOf(*value));
}

Status EFIAPI GetSettingType(TextBuffer* name, SettingType* type) {
  const Setting* setting = FindByName(TextOf(*name));
  if (!setting && TextOf(*name) != kSetupPasswordName) return Status::kNotFound;
  *type = setting ? setting->type() : SettingType::kPassword;
  return Status::kSuccess;
}

constexpr SmmSettingsDatabaseProtocol kDatabase{
    .Prepare = Prepare,
    .GetSettingCounts = GetSettingCounts,
    .ReadEnumerationSetting = ReadSetting<SettingType::kEnumeration>,
    .ReadOrderedListSetting = ReadSetting<SettingType::kOrderedList>,
    .ReadIntegerSetting = ReadSetting<SettingType::kInteger>,
    .ReadStringSetting = ReadSetting<SettingType::kString>,
    .SetSetting = SetSetting,
    .GetSettingType = GetSettingType,
};

}  // namespace

Status StartSettingsDatabase() { return InstallService(kDatabase); }

}  // namespace qv::board
