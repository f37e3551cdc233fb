#include "lib/uefi/smm/handlers.h"

namespace qv {

SmiHandler::~SmiHandler() {
  if (registration_) Ignore(Smm().SmiHandlerUnregister(registration_));
}

Status SmiHandler::Register(const Guid& type, SmiHandlerFunction handler) {
  return Smm().SmiHandlerRegister(handler, &type, &registration_);
}

SmmProtocolWatch::~SmmProtocolWatch() {
  if (registration_) Ignore(Smm().RegisterProtocolNotify(&protocol_, nullptr, &registration_));
}

Status SmmProtocolWatch::Start(const Guid& protocol, SmmNotifyFunction notify) {
  protocol_ = protocol;
  return Smm().RegisterProtocolNotify(&protocol_, notify, &registration_);
}

}  // namespace qv
