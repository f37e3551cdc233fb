// Owners of SMI handlers and of SMM protocol notifications. Neither kind of callback has a context
// of the caller's, so it reaches its driver through Instance().
#pragma once

#include "lib/uefi/protocols.h"
#include "lib/uefi/smm/services.h"

namespace qv {

// Owns a handler that the SMM core calls.
class SmiHandler {
 public:
  SmiHandler() = default;
  SmiHandler(const SmiHandler&) = delete;
  SmiHandler& operator=(const SmiHandler&) = delete;
  ~SmiHandler();

  // For the messages with this header GUID.
  Status Register(const Guid& type, SmiHandlerFunction handler);

 private:
  Handle registration_ = nullptr;
};

// Owns a handler that one of the dispatchers of uefi/smm_dispatch.h calls.
template <Protocol Dispatcher>
class DispatchedHandler {
 public:
  DispatchedHandler() = default;
  DispatchedHandler(const DispatchedHandler&) = delete;
  DispatchedHandler& operator=(const DispatchedHandler&) = delete;
  ~DispatchedHandler() {
    if (dispatcher_) Ignore(dispatcher_->Unregister(dispatcher_, registration_));
  }

  Status Register(typename Dispatcher::Context context, SmiHandlerFunction handler) {
    const Dispatcher* dispatcher = TRY(Require<Dispatcher>());
    context_ = context;
    TRY(dispatcher->Register(dispatcher, handler, &context_, &registration_));
    dispatcher_ = dispatcher;
    return Status::kSuccess;
  }

 private:
  const Dispatcher* dispatcher_ = nullptr;
  typename Dispatcher::Context context_{};  // A dispatcher may keep a pointer to it.
  Handle registration_ = nullptr;
};

// Owns the notification of a protocol's later installations in SMM. It must not end from within
// its own callback.
class SmmProtocolWatch {
 public:
  SmmProtocolWatch() = default;
  SmmProtocolWatch(const SmmProtocolWatch&) = delete;
  SmmProtocolWatch& operator=(const SmmProtocolWatch&) = delete;
  ~SmmProtocolWatch();

  Status Start(const Guid& protocol, SmmNotifyFunction notify);

 private:
  Guid protocol_{};
  void* registration_ = nullptr;
};

}  // namespace qv
