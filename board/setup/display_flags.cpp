#include "board/setup/display_flags.h"

#include "lib/driver-support/password_store.h"
#include "lib/ifr/browser_data.h"
#include "lib/uefi/variables.h"
#include "qv/setup_display.h"

namespace qv::board {

Status SetDisplayFlags() {
  TRY(WriteVariable(kSetupMiscMemFlagsVariable,
                    {.settings_editable = true,
                     .admin_password_set = IsUserRecordSet(kAdminPasswordName),
                     .power_on_password_set = IsUserRecordSet(kPowerOnPasswordName)}));

  SetupMemFlagsRecord view = TRY(ReadVariable(kSetupMemFlagsVariable));
  view.advanced_view = true;
  TRY(WriteVariable(kSetupMemFlagsVariable, view));

  SecurityMemFlagsRecord security = TRY(ReadVariable(kSecurityMemFlagsVariable));
  security.secure_boot_keys_editable = false;  // The board has no service that changes them.
  return WriteVariable(kSecurityMemFlagsVariable, security);
}

Status NotePasswordChange(CText record_name, bool is_set) {
  SetupMiscMemFlagsRecord flags = TRY(ReadVariable(kSetupMiscMemFlagsVariable));
  if (record_name == kAdminPasswordName) flags.admin_password_set = is_set;
  if (record_name == kPowerOnPasswordName) flags.power_on_password_set = is_set;
  flags.password_change_pending = true;
  TRY(WriteVariable(kSetupMiscMemFlagsVariable, flags));
  return ShowPasswordFlags();
}

bool IsPasswordChangePending() {
  return ReadVariable(kSetupMiscMemFlagsVariable).ValueOr({}).password_change_pending;
}

Status ShowPasswordFlags() {
  return ifr::SetBrowserData(kSetupMiscMemFlagsVariable,
                             TRY(ReadVariable(kSetupMiscMemFlagsVariable)));
}

}  // namespace qv::board
