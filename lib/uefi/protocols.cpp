#include "lib/uefi/protocols.h"

namespace qv {

void* LocateInterface(const Guid& protocol) {
  void* interface = nullptr;
  if (phase::LocateProtocol(protocol, &interface).IsError()) return nullptr;
  return interface;
}

bool IsInstalled(const Guid& protocol) {
  void* interface = nullptr;
  return !phase::LocateProtocol(protocol, &interface).IsError();
}

Status Installation::Install(const Guid& protocol, const void* interface, Handle handle) {
  Withdraw();
  protocol_ = protocol;
  interface_ = const_cast<void*>(interface);
  TRY(phase::InstallProtocol(&handle, protocol_, interface_));
  handle_ = handle;
  return Status::kSuccess;
}

void Installation::Withdraw() {
  if (!handle_) return;
  Ignore(phase::UninstallProtocol(std::exchange(handle_, nullptr), protocol_, interface_));
}

}  // namespace qv
