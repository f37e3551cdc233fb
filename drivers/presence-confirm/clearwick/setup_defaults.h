// The setup-defaults service: each request becomes one message to SMM.
#pragma once

#include "qv/setup_defaults.h"
#include "qv/smm_messages.h"

namespace qv::clearwick {

// The handler's status, or kNotStarted when none answered. A request that does not wholly fit in
// the communication region is not sent.
Status SendSetupDefaultsRequest(DefaultsKind kind, const SetupDefaultsRequest& request);

extern const SetupDefaultsProtocol kSetupDefaults;

}  // namespace qv::clearwick
