#include "board/authentication/credentials/policy.h"

#include "lib/uefi/variables.h"
#include "qv/settings.h"

namespace qv::board {
namespace {

constexpr size_t kLongestPassword = 32;

bool IsUpperCase(char16_t character) { return character >= u'A' && character <= u'Z'; }
bool IsLowerCase(char16_t character) { return character >= u'a' && character <= u'z'; }
bool IsSpace(char16_t character) { return character == u' '; }
bool IsSymbol(char16_t character) {
  return character > u' ' && character <= u'~' && !IsDigit(character) && !IsUpperCase(character) &&
         !IsLowerCase(character);
}
bool IsControl(char16_t character) { return character < u' '; }

bool Meets(const SecurityOptionsRecord& policy, Text password) {
  const auto has = [&](auto is_kind) { return std::ranges::any_of(password, is_kind); };
  return !password.empty() && password.size() >= policy.minimum_password_length &&
         password.size() <= kLongestPassword && !has(IsControl) &&
         (!policy.symbol_required || has(IsSymbol)) && (!policy.number_required || has(IsDigit)) &&
         (!policy.upper_case_required || has(IsUpperCase)) &&
         (!policy.lower_case_required || has(IsLowerCase)) &&
         (policy.spaces_allowed || !has(IsSpace));
}

}  // namespace

Status CheckPasswordPolicy(Text password) {
  const Result<SecurityOptionsRecord> policy = GetVariableAlloc(kSecurityOptionsVariable);
  if (!policy && policy.status() != Status::kNotFound) return policy.status();
  return Meets(policy.ValueOr({}), password) ? Status::kSuccess : Status::kSecurityViolation;
}

}  // namespace qv::board
