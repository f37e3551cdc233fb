// The board's recovery provisioning, the same in DXE and in SMM. It lives in plain variables, where
// a real platform would take only signed requests; a missing one reads as sample data.
#pragma once

#include "board/variables.h"
#include "qv/recovery_provisioning.h"

namespace qv::board {

// An empty text is handed out as a null pointer.
struct RecoverySource {
  uint16_t version;
  char16_t user_name[32];
  char16_t third_text[32];
  char16_t url[128];
  ProvisioningBlock block;
};
inline constexpr Variable<RecoverySource> kAgentSourceVariable{u"RecoveryAgentSource",
                                                               kBoardVariableGuid};
inline constexpr Variable<RecoverySource> kImageSourceVariable{u"RecoveryImageSource",
                                                               kBoardVariableGuid};
// Without these two nothing is locked and nothing is scheduled.
inline constexpr Variable<ProvisioningPolicy> kRecoveryPolicyVariable{u"RecoveryPolicy",
                                                                      kBoardVariableGuid};
inline constexpr Variable<RecoverySchedule> kRecoveryScheduleVariable{u"RecoverySchedule",
                                                                      kBoardVariableGuid};

extern const OsRecoveryProvisioningProtocol kProvisioning;

}  // namespace qv::board
