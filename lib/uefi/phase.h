// The services that DXE and SMM both have, each in its own way. An image links the implementation
// in dxe/ or the one in smm/, so the code above them serves both. Drivers use the typed wrappers.
#pragma once

#include "uefi/base.h"
#include "uefi/variable.h"

namespace qv::phase {

// Null when the pool is exhausted. The memory is not zeroed.
void* AllocatePool(size_t size);
void FreePool(void* buffer);

Status LocateProtocol(const Guid& protocol, void** interface);
// A null `*handle` asks for a new one.
Status InstallProtocol(Handle* handle, const Guid& protocol, void* interface);
Status UninstallProtocol(Handle handle, const Guid& protocol, void* interface);

Status GetVariable(const char16_t* name, const Guid& vendor, VariableAttributes* attributes,
                   size_t* size, void* data);
Status SetVariable(const char16_t* name, const Guid& vendor, VariableAttributes attributes,
                   size_t size, const void* data);
// `size` is in bytes, as the firmware's service has it.
Status GetNextVariableName(size_t* size, char16_t* name, Guid* vendor);

}  // namespace qv::phase
