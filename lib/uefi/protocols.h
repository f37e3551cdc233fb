// Finding and installing protocols. A protocol is a type that knows its GUID.
#pragma once

#include <concepts>

#include "lib/uefi/phase.h"
#include "lib/uefi/result.h"

namespace qv {

template <class T>
concept Protocol = std::same_as<decltype(T::kGuid), const Guid>;

// The untyped look-ups behind those below, so that each exists once in an image and not once for
// each protocol.
void* LocateInterface(const Guid& protocol);
bool IsInstalled(const Guid& protocol);

// Null when the protocol is absent or is a marker.
template <Protocol P>
P* Locate() {
  return static_cast<P*>(LocateInterface(P::kGuid));
}

// For callers whose answer to an absent protocol is kNotFound.
template <Protocol P>
Result<P*> Require() {
  P* interface = Locate<P>();
  if (!interface) return Status::kNotFound;
  return interface;
}

template <Protocol P>
bool IsInstalled() {
  return IsInstalled(P::kGuid);
}

// Installs a protocol without an interface on a new handle, for the rest of this boot. Nothing in
// it points into the image, so it needs no owner.
template <Protocol P>
Status InstallMarker() {
  Handle handle = nullptr;
  return phase::InstallProtocol(&handle, P::kGuid, nullptr);
}

// Owns one installed protocol interface, and uninstalls it at the end of its life.
class Installation {
 public:
  Installation() = default;
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;
  ~Installation() { Withdraw(); }

  // On `handle`, or on a new one. The table must outlive the installation.
  template <Protocol P>
  Status Install(const P* interface, Handle handle = nullptr) {
    return Install(P::kGuid, interface, handle);
  }
  Status Install(const Guid& protocol, const void* interface, Handle handle = nullptr);
  void Withdraw();

  // Null while nothing is installed.
  Handle handle() const { return handle_; }

 private:
  Handle handle_ = nullptr;
  Guid protocol_{};
  void* interface_ = nullptr;
};

// A one-shot event: the protocol is installed and at once uninstalled, which notifies those who
// wait for it.
template <Protocol P>
Status SignalNamedEvent() {
  return Installation().Install(P::kGuid, nullptr);
}

}  // namespace qv
