// Runs as a boot loader, and sends setup's requests to SMM before and after boot services end.
// It also tries for the recovery token, and to cancel a recovery without it.
#include "lib/driver-support/recovery_messages.h"
#include "lib/driver-support/smm_communication.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/events.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/format.h"
#include "lib/uefi/hardware.h"
#include "qv/smm_messages.h"

namespace qv {
namespace {

template <class Request>
Status Send(SmmExchange& exchange, Request request) {
  request.status = Status::kNotStarted;
  Request* sent = TRY(exchange.NewMessage<Request>());
  *sent = request;
  TRY(exchange.Send());
  return sent->status;
}

Status WriteBuildId(CText build_id) {
  SmmExchange exchange;
  const PhysicalAddress text = TRY(exchange.Attach(BytesWithTerminator(build_id)));
  return Send(exchange, FactoryWriteRequest{.kind = FactoryWriteKind::kWriteBuildId, .text = text});
}

Status RestoreSecurityDefaults() {
  SmmExchange exchange;
  return Send(exchange,
              SetupDefaultsSmmRequest{.count = 1, .kind = DefaultsKind::kRestoreSecurity});
}

Text Outcome(Status status) {
  if (status == Status::kSuccess) return u"done";
  return status == Status::kAccessDenied ? u"denied" : u"failed";
}

void Print(CText line) {
  Ignore(System().console_out->OutputString(System().console_out, line.c_str()));
}

void SendBoth(CText when) {
  Print(Format<80>(u"%s: build id %s, defaults %s.\r\n", when, Outcome(WriteBuildId(when)),
                   Outcome(RestoreSecurityDefaults())));
}

void MeddleWithRecovery() {
  Print(Format<80>(u"Recovery: token %s, cancel %s.\r\n", Outcome(FetchRecoveryToken().status()),
                   Outcome(SendRecoveryMessage(OsRecoveryFunction::kOsRecoveryCancel, {}))));
}

}  // namespace

Status ImageMain(SystemTable&) {
  MeddleWithRecovery();
  SendBoth(u"Early");
  // This is how SMM learns of the end, and it leaves the console to report with.
  Ignore(SignalEventGroup(kExitBootServicesEventGroupGuid));
  SendBoth(u"Late");
  HaltForever();
}

}  // namespace qv
