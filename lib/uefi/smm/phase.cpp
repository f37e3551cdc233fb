#include "lib/uefi/phase.h"

#include "lib/uefi/protocols.h"
#include "lib/uefi/smm/services.h"

namespace qv::phase {
namespace {

// Not kNotFound, which callers take for a missing variable.
constexpr Status kNoVariableService = Status::kNotReady;

}  // namespace

void* AllocatePool(size_t size) {
  void* buffer = nullptr;
  const Status status = Smm().AllocatePool(MemoryType::kRuntimeServicesData, size, &buffer);
  return status.IsError() ? nullptr : buffer;
}

void FreePool(void* buffer) { Ignore(Smm().FreePool(buffer)); }

Status LocateProtocol(const Guid& protocol, void** interface) {
  return Smm().LocateProtocol(&protocol, nullptr, interface);
}

Status InstallProtocol(Handle* handle, const Guid& protocol, void* interface) {
  return Smm().InstallProtocolInterface(handle, &protocol, InterfaceType::kNative, interface);
}

Status UninstallProtocol(Handle handle, const Guid& protocol, void* interface) {
  return Smm().UninstallProtocolInterface(handle, &protocol, interface);
}

Status GetVariable(const char16_t* name, const Guid& vendor, VariableAttributes* attributes,
                   size_t* size, void* data) {
  const auto* service = Locate<SmmVariableProtocol>();
  return service ? service->GetVariable(name, &vendor, attributes, size, data) : kNoVariableService;
}

Status SetVariable(const char16_t* name, const Guid& vendor, VariableAttributes attributes,
                   size_t size, const void* data) {
  const auto* service = Locate<SmmVariableProtocol>();
  return service ? service->SetVariable(name, &vendor, attributes, size, data) : kNoVariableService;
}

Status GetNextVariableName(size_t* size, char16_t* name, Guid* vendor) {
  const auto* service = Locate<SmmVariableProtocol>();
  return service ? service->GetNextVariableName(size, name, vendor) : kNoVariableService;
}

}  // namespace qv::phase
