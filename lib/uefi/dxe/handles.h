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

// The untyped look-ups behind those below, so that each exists once in an image and not once for
// each protocol.
void* InterfaceOn(Handle handle, const Guid& protocol);
bool HasProtocol(Handle handle, const Guid& protocol);

// Null when the handle lacks the protocol or carries it as a marker.
template <Protocol P>
P* ProtocolOn(Handle handle) {
  return static_cast<P*>(InterfaceOn(handle, P::kGuid));
}

template <Protocol P>
bool HasProtocol(Handle handle) {
  return HasProtocol(handle, P::kGuid);
}

}  // namespace qv
