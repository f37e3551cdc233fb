// The board's recovery provisioning, the same in DXE and in SMM. It lives in plain variables, where
// a real platform would take only signed requests; a missing one reads as sample data.
#pragma once

#include "qv/recovery_provisioning.h"
#include "uefi/variable.h"

namespace qv::board {

inline constexpr Guid kProvisioningVariableGuid = "5C1F8E47-B3A2-4D69-9F70-2E84D6A1C3B5"_guid;

// An empty text is handed out as a null pointer.
struct RecoverySource {
  uint16_t version;
  char16_t user_name[32];
  char16_t third_text[32];
  char16_t url[128];
  ProvisioningBlock block;
};
inline constexpr Variable<RecoverySource> kAgentSourceVariable{u"RecoveryAgentSource",
                                                               kProvisioningVariableGuid};
inline constexpr Variable<RecoverySource> kImageSourceVariable{u"RecoveryImageSource",
                                                               kProvisioningVariableGuid};
// Without these two nothing is locked and nothing is scheduled.
inline constexpr Variable<ProvisioningPolicy> kRecoveryPolicyVariable{u"RecoveryPolicy",
                                                                      kProvisioningVariableGuid};
inline constexpr Variable<RecoverySchedule> kRecoveryScheduleVariable{u"RecoverySchedule",
                                                                      kProvisioningVariableGuid};

extern const OsRecoveryProvisioningProtocol kProvisioning;

}  // namespace qv::board
