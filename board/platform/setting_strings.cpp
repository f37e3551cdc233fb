// Puts the texts that drivers publish into the form strings that show them.
#include "qv/setting_strings.h"

#include "board/platform/services.h"
#include "lib/uefi/dxe/hii.h"
#include "qv/setup_forms.h"

namespace qv::board {
namespace {

Status EFIAPI Set(SettingItem item, const char16_t* text) {
  if (!text || item > SettingItem::kHighest) return Status::kInvalidParameter;
  const auto* references = Locate<SetupStringReferenceProtocol>();
  HiiHandle handle = nullptr;
  StringId id{};
  // The board has no other use for an item that no form shows.
  if (!references || references->GetStringReference(item, &handle, &id).IsError()) {
    return Status::kSuccess;
  }
  return SetHiiString(handle, id, text);
}

constexpr SettingStringProtocol kSettingStrings{Set};

}  // namespace

Status StartSettingStrings() { return InstallService(kSettingStrings); }

}  // namespace qv::board
