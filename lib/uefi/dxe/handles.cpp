#include "lib/uefi/dxe/handles.h"

namespace qv {
namespace {

Result<HandleList> FindHandles(SearchType search, const Guid* protocol) {
  size_t count = 0;
  Handle* handles = nullptr;
  const Status status =
      BootServices().LocateHandleBuffer(search, protocol, nullptr, &count, &handles);
  if (status == Status::kNotFound) return HandleList();
  TRY(status);
  return HandleList::Adopt(handles, count);
}

}  // namespace

Result<HandleList> HandlesWith(const Guid& protocol) {
  return FindHandles(SearchType::kByProtocol, &protocol);
}

Result<HandleList> AllHandles() { return FindHandles(SearchType::kAllHandles, nullptr); }

void* InterfaceOn(Handle handle, const Guid& protocol) {
  void* interface = nullptr;
  if (BootServices().HandleProtocol(handle, &protocol, &interface).IsError()) return nullptr;
  return interface;
}

bool HasProtocol(Handle handle, const Guid& protocol) {
  void* interface = nullptr;
  return !BootServices().HandleProtocol(handle, &protocol, &interface).IsError();
}

}  // namespace qv
