// The list from which a person picks who they are.
#pragma once

#include "drivers/authentication/users.h"
#include "lib/driver-support/dialog_lists.h"
#include "lib/driver-support/driver_strings.h"

namespace qv::authentication {

struct SelectScreenStrings {
  PoolText title;
  PoolText administrator_name;
  PoolText power_on_name;
};

// kOutOfResources for any that is missing.
Result<SelectScreenStrings> GetSelectScreenStrings(const DriverStrings& texts);

// An item for each user, with the user's index as its value.
Result<DialogItems> BuildUserDisplayNames(const SelectScreenStrings& screen,
                                          std::span<const UserRecord> users);

// Shows the list once, and returns an index into it.
Result<size_t> ShowUserList(const MessageDialogProtocol& dialog, const SelectScreenStrings& screen,
                            const DialogLines& lines, const DialogItems& names);

}  // namespace qv::authentication
