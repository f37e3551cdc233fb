// Having someone prove who they are.
#pragma once

#include "drivers/setup-pages/password_dialogs.h"
#include "qv/password_store.h"

namespace qv::setup_pages {

// The EBAM local access key. While it is enrolled it takes the administrator password's place.
// A lack of memory is an error, so that it cannot let anyone past the key.
Result<bool> IsLocalAccessKeyPresent(const PasswordStoreProtocol& store);

// Has the authentication service prompt, which shows its own messages.
Status ProveByAccessKey();

bool IsPasswordOf(const PasswordStoreProtocol& store, UserHandle user, const SecretText& password);

// Succeeds when the administrator is proven or there is none. The password is empty unless one was
// typed here. A failure, other than the user's Esc, has been reported in a box.
Result<SecretText> AuthenticateAdministrator(const DriverStrings& texts);

}  // namespace qv::setup_pages
