// The registry of question handlers, for a driver that serves questions of another's forms.
#pragma once

#include <map>

#include "qv/setup_callbacks.h"
#include "tests/fake/component.h"
#include "tests/fake/protocols.h"

namespace qv::fake {

class CallbackRegistry : public Component<CallbackRegistry> {
 public:
  // Needed again after a power cycle. It forgets the handlers.
  void Install() {
    handlers.clear();
    Protocols::Get().Install(&protocol_);
  }

  std::map<uint64_t, QuestionHandler> handlers;

 private:
  Status Register(uint64_t question, QuestionHandler handler) {
    handlers[question] = handler;
    return Status::kSuccess;
  }

  SetupCallbackRegistryProtocol protocol_{.Register = kService<&CallbackRegistry::Register>};
};

}  // namespace qv::fake
