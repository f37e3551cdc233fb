// Puts the texts that drivers publish into the form strings that show them.
//
// The HII database copies a whole language's strings to change one, and most boots never show a
// form. So a text goes into English alone, and from there into the other languages when setup
// opens. What a driver has written into the same string in between is therefore not overwritten.
#include "qv/setting_strings.h"

#include "board/platform/services.h"
#include "lib/uefi/dxe/events.h"
#include "lib/uefi/dxe/hii.h"
#include "qv/setup_forms.h"
#include "qv/setup_front_end.h"

namespace qv::board {
namespace {

struct FormString {
  HiiHandle handle = nullptr;
  StringId id{};
};

class SettingStrings {
 public:
  Status Start() {
    return setup_opens_.WatchProtocol<SetupFormBuildProtocol>(
        Bind<&SettingStrings::CopyIntoEveryLanguage>(this));
  }

  Status Show(SettingItem item, FormString string, CText text) {
    if (IsInstalled<SetupFormBuildProtocol>()) return SetHiiString(string.handle, string.id, text);
    in_english_only_[static_cast<size_t>(item)] = string;
    auto* strings = TRY(Require<HiiStringProtocol>());
    return strings->SetString(strings, string.handle, string.id, kEnglish, text.c_str(), nullptr);
  }

 private:
  void CopyIntoEveryLanguage() {
    setup_opens_.Close();
    for (const auto [handle, id] : in_english_only_) {
      if (const auto text = GetHiiString(handle, id, kEnglish)) {
        Ignore(SetHiiString(handle, id, *text));
      }
    }
  }

  Event setup_opens_;
  std::array<FormString, static_cast<size_t>(SettingItem::kHighest) + 1> in_english_only_;
};

SettingStrings setting_strings;

Status EFIAPI Set(SettingItem item, const char16_t* text) {
  if (!text || item > SettingItem::kHighest) return Status::kInvalidParameter;
  const auto* references = Locate<SetupStringReferenceProtocol>();
  FormString string;
  // The board has no other use for an item that no form shows.
  if (!references || references->GetStringReference(item, &string.handle, &string.id).IsError()) {
    return Status::kSuccess;
  }
  return setting_strings.Show(item, string, text);
}

constexpr SettingStringProtocol kSettingStrings{Set};

}  // namespace

Status StartSettingStrings() {
  TRY(setting_strings.Start());
  return InstallService(kSettingStrings);
}

}  // namespace qv::board
