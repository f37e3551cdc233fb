#include "lib/driver-support/recovery_messages.h"

#include "lib/driver-support/smm_communication.h"

namespace qv {

Result<RecoveryToken> FetchRecoveryToken() {
  OsRecoverySmmMessage answer{};
  uint32_t answer_size = 0;
  TRY(SmmCommunicateRequest(kOsRecoverySmmMessageGuid,
                            static_cast<uint8_t>(OsRecoveryFunction::kOsRecoveryGetToken),
                            MutableBytesOf(answer), &answer_size));
  if (answer_size != sizeof answer) return Status::kBadBufferSize;
  return answer.token;
}

Status SendRecoveryMessage(OsRecoveryFunction function, OsRecoverySmmMessage message) {
  return SmmCommunicateRequest(kOsRecoverySmmMessageGuid, static_cast<uint8_t>(function),
                               MutableBytesOf(message));
}

}  // namespace qv
