#include "board/setup/language.h"

#include "board/languages.h"
#include "lib/uefi/variables.h"
#include "qv/platform_settings/system.h"

namespace qv::board {

Status ShowCurrentLanguage() {
  const LanguageTag current = TRY(ReadVariable(kLanguageVariable));
  const auto* found = std::ranges::find(kSetupLanguages, SlotText(current));
  if (found == std::end(kSetupLanguages)) return Status::kNotFound;
  SetupLanguageRecord choice = TRY(ReadVariable(kSetupLanguageVariable));
  choice.language = found - kSetupLanguages;
  return WriteVariable(kSetupLanguageVariable, choice);
}

Status SelectLanguage(uint8_t index) {
  if (index >= std::size(kSetupLanguages)) return Status::kInvalidParameter;
  const AsciiText tag = kSetupLanguages[index];
  return WriteVariable(kLanguageVariable, LoadRecord<LanguageTag>(ElementBytes(tag)));
}

}  // namespace qv::board
