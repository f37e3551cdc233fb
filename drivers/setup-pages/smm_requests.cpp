#include "drivers/setup-pages/smm_requests.h"

#include "lib/driver-support/smm_communication.h"

namespace qv::setup_pages {

uint8_t SmmPlatformQuery(PlatformQuery query) {
  SmmExchange exchange;
  auto* message = exchange.NewMessage<PlatformQuerySmmMessage>().ValueOr(nullptr);
  if (!message) return 0;
  message->request = query;
  Ignore(exchange.Send());
  return message->answer;
}

Status SmmSendFactoryWrite(FactoryWriteKind kind, CText text) {
  SmmExchange exchange;
  auto* request = TRY(exchange.NewMessage<FactoryWriteRequest>());
  request->kind = kind;
  request->text = TRY(exchange.Attach(BytesWithTerminator(text)));
  request->status = Status::kInvalidParameter;
  Ignore(exchange.Send());
  return request->status;
}

}  // namespace qv::setup_pages
