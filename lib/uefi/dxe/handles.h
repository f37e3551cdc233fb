// The handle database.
#pragma once

#include "lib/uefi/dxe/services.h"
#include "lib/uefi/pool.h"
#include "lib/uefi/protocols.h"

namespace qv {

using HandleList = PoolVector<Handle>;

// No matching handle is an empty list, not an error.
Result<HandleList> HandlesWith(const Guid& protocol);
Result<HandleList> AllHandles();

template <Protocol P>
Result<HandleList> HandlesWith() {
  return HandlesWith(P::kGuid);
}

// Null when the handle lacks the protocol or carries it as a marker.
template <Protocol P>
P* ProtocolOn(Handle handle) {
  void* interface = nullptr;
  if (BootServices().HandleProtocol(handle, &P::kGuid, &interface).IsError()) return nullptr;
  return static_cast<P*>(interface);
}

template <Protocol P>
bool HasProtocol(Handle handle) {
  void* interface = nullptr;
  return !BootServices().HandleProtocol(handle, &P::kGuid, &interface).IsError();
}

}  // namespace qv
