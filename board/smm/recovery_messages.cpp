// Hands out the recovery token, and keeps the record of a requested recovery for those who show it.
#include "board/smm/messages.h"
#include "board/smm/services.h"
#include "lib/uefi/variables.h"
#include "qv/platform_services.h"
#include "qv/recovery.h"
#include "qv/smm_messages.h"

namespace qv::board {
namespace {

// Stands in OsRecoveryStatus until the recovery environment has something better to say.
constexpr uint32_t kUnfinished = 1;

RecoveryToken token;

// Until SMM is locked, nothing but the firmware has run.
Status HandOutToken(PhysicalAddress answer) {
  if (IsInstalled<SmmReadyToLockProtocol>()) return Status::kAccessDenied;
  return CopyToCaller(answer, BytesOf(OsRecoverySmmMessage{.token = token}));
}

// Takes the same time wherever the two differ.
bool IsGenuine(const RecoveryToken& shown) {
  uint8_t difference = 0;
  for (size_t i = 0; i < token.size(); ++i) difference |= token[i] ^ shown[i];
  return difference == 0;
}

Status NoteLaunch(RecoveryType type) {
  if (type != RecoveryType::kApplication) return Status::kSuccess;
  return WriteVariable(kOsRecoveryStatusVariable, kUnfinished);
}

Status CancelRequest() {
  TRY(WriteVariable(kOsRecoveryNeededVariable, false));
  return WriteVariable(kOsRecoveryStatusVariable, 0);
}

Status Perform(const SmmFunctionRequest& request) {
  OsRecoverySmmMessage message{};
  if (request.data_size != sizeof message) return Status::kBadBufferSize;
  const OsRecoveryFunction function{request.function};
  if (function == OsRecoveryFunction::kOsRecoveryGetToken) return HandOutToken(request.data);

  TRY(CopyFromCaller(request.data, MutableBytesOf(message)));
  if (!IsGenuine(message.token)) return Status::kAccessDenied;
  switch (function) {
    case OsRecoveryFunction::kOsRecoveryBegin:
      return Status::kSuccess;
    case OsRecoveryFunction::kOsRecoveryLaunch:
      return NoteLaunch(RecoveryType{message.type});
    case OsRecoveryFunction::kOsRecoveryCancel:
      return CancelRequest();
    default:
      return Status::kUnsupported;
  }
}

void Serve(SmmFunctionRequest& request) { request.status = Perform(request); }

}  // namespace

Status StartRecoveryMessages(SystemTable& system_table) {
  void* random = nullptr;
  TRY(system_table.boot_services->LocateProtocol(&RandomServicesProtocol::kGuid, nullptr, &random));
  TRY(static_cast<RandomServicesProtocol*>(random)->GetRandomBytes(token.data(), token.size()));
  return ServeMessages<SmmFunctionRequest, Serve>(kOsRecoverySmmMessageGuid);
}

}  // namespace qv::board
