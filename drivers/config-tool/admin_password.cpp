#include "drivers/config-tool/admin_password.h"

#include "drivers/config-tool/password_text.h"
#include "drivers/config-tool/result_text.h"
#include "drivers/config-tool/settings_database.h"

namespace qv::config_tool {
namespace {

Status ChangePassword(MutableBytes current_field, MutableBytes new_field) {
  const PasswordText current(current_field);
  const PasswordText value(new_field, kPlainPasswordPrefix);
  // Before the answer is written, which may well cover the fields.
  SecureZero(current_field);
  SecureZero(new_field);

  auto name = std::to_array(kSetupPasswordName);
  const TextBuffer name_record{
      .length = name.size(), .buffer = name.data(), .capacity = name.size()};
  return SetSetting(name_record, value.record(), current.record());
}

}  // namespace

void SetAdminPassword(const Request& request) {
  const PasswordField& current = request.current_password;
  if (request.new_password.encoded || (current.encoded && !current.field.empty())) return;
  const Status status = ChangePassword(current.field, request.new_password.field);

  ResultText result(request);
  if (status == Status::kSuccess) {
    result.Append(u"Admin password updated successfully.\n");
  } else {
    result.Append(u"Admin password was not updated: ");
    result.AppendStatus(status);
  }
  result.WriteResultText();
}

}  // namespace qv::config_tool
