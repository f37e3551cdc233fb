#include "drivers/setup-pages/password_dialogs.h"

#include "drivers/setup-pages/strings.h"
#include "lib/driver-support/message_box.h"
#include "lib/uefi/format.h"
#include "lib/uefi/protocols.h"
#include "lib/uefi/variables.h"
#include "qv/settings.h"

namespace qv::setup_pages {
namespace {

constexpr uint16_t kLongestPassword = 32;
constexpr size_t kPromptStyle = 1;

Result<TextList> PolicyLines(const DriverStrings& texts, const SecurityOptionsRecord& policy) {
  TextList lines;
  TRY(AddDialogTextLine(lines, texts, strings::kPolicyNotMet));
  TRY(AddDialogTextLine(lines, texts, strings::kSelectAnotherPassword));
  const PoolText minimum = TRY(texts.GetDriverString(strings::kMinimumPasswordLength));
  TRY(lines.Add(TRY(FormatPool(u"%s : %d characters", minimum, policy.minimum_password_length))));

  const std::pair<bool, StringId> rules[] = {
      {policy.symbol_required, strings::kSymbolRequired},
      {policy.number_required, strings::kNumberRequired},
      {policy.upper_case_required, strings::kUpperCaseRequired},
      {policy.lower_case_required, strings::kLowerCaseRequired},
      {!policy.spaces_allowed, strings::kSpacesNotAllowed},
  };
  for (const auto& [in_force, text] : rules) {
    if (in_force) TRY(AddDialogTextLine(lines, texts, text));
  }
  return lines;
}

}  // namespace

Result<PasswordDialogs> PasswordDialogs::Open(const DriverStrings& texts, StringId title) {
  return PasswordDialogs(*TRY(Require<PasswordPromptProtocol>()), texts, title);
}

Result<SecretText> PasswordDialogs::Ask(StringId line) const {
  const PoolText title = TRY(texts_.GetDriverString(title_));
  TextList lines;
  TRY(AddDialogTextLine(lines, texts_, line));
  uint16_t length = 0;
  char16_t* typed = nullptr;
  const Status status = prompt_.AskPassword(title.c_str(), lines.size(), lines.list(), kPromptStyle,
                                            kLongestPassword, &length, &typed);
  SecretText password = TRY(SecretText::AdoptTyped(typed, length, kLongestPassword));
  TRY(status);
  return password;
}

Status PasswordDialogs::Refuse(StringId message, Status reason) const {
  Ignore(ShowMessageDialog(texts_, title_, {message}, strings::kOk));
  return reason;
}

Status PasswordDialogs::ShowPasswordPolicyDialog() const {
  const PoolText title = TRY(texts_.GetDriverString(strings::kPasswordPolicies));
  const TextList lines =
      TRY(PolicyLines(texts_, GetVariableAlloc(kSecurityOptionsVariable).ValueOr({})));
  TextList buttons;
  TRY(AddDialogTextLine(buttons, texts_, strings::kOk));
  return prompt_.ShowMessage(title.c_str(), lines.size(), lines.list(), buttons.size(),
                             buttons.list(), 0, 0);
}

}  // namespace qv::setup_pages
