#include "lib/uefi/phase.h"

#include "lib/uefi/dxe/services.h"

namespace qv::phase {

void* AllocatePool(size_t size) {
  void* buffer = nullptr;
  const Status status = BootServices().AllocatePool(MemoryType::kBootServicesData, size, &buffer);
  return status.IsError() ? nullptr : buffer;
}

void FreePool(void* buffer) { Ignore(BootServices().FreePool(buffer)); }

Status LocateProtocol(const Guid& protocol, void** interface) {
  return BootServices().LocateProtocol(&protocol, nullptr, interface);
}

Status InstallProtocol(Handle* handle, const Guid& protocol, void* interface) {
  return BootServices().InstallProtocolInterface(handle, &protocol, InterfaceType::kNative,
                                                 interface);
}

Status UninstallProtocol(Handle handle, const Guid& protocol, void* interface) {
  return BootServices().UninstallProtocolInterface(handle, &protocol, interface);
}

Status GetVariable(const char16_t* name, const Guid& vendor, VariableAttributes* attributes,
                   size_t* size, void* data) {
  return RuntimeServices().GetVariable(name, &vendor, attributes, size, data);
}

Status SetVariable(const char16_t* name, const Guid& vendor, VariableAttributes attributes,
                   size_t size, const void* data) {
  return RuntimeServices().SetVariable(name, &vendor, attributes, size, data);
}

Status GetNextVariableName(size_t* size, char16_t* name, Guid* vendor) {
  return RuntimeServices().GetNextVariableName(size, name, vendor);
}

}  // namespace qv::phase
