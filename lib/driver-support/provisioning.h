// Reading the platform's recovery provisioning, in either phase.
#pragma once

#include "lib/uefi/text.h"
#include "qv/recovery_provisioning.h"

namespace qv {

// The texts of a provisioning record. Any of them may be a credential.
struct ProvisionedTexts {
  SecretText user_name;
  SecretText third_text;
  SecretText url;
};

using ProvisioningMember = decltype(OsRecoveryProvisioningProtocol::GetAgentProvisioning);

// Has `member` fill the zeroed `data`, and takes over the texts that it leaves there: they are the
// caller's even when the call fails, and are then freed at once.
Result<ProvisionedTexts> TakeProvisioning(ProvisioningMember member, ProvisioningData& data);

}  // namespace qv
