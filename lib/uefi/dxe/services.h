// The tables that a boot-service image is started with.
#pragma once

#include "lib/uefi/result.h"
#include "uefi/system_table.h"

namespace qv {

// The image entry calls this before anything else.
void AttachSystemTable(Handle image, SystemTable& system_table);

Handle ImageHandle();
SystemTable& System();
inline BootServicesTable& BootServices() { return *System().boot_services; }
inline RuntimeServicesTable& RuntimeServices() { return *System().runtime_services; }

// Null when the system table has no such entry.
void* FindConfigurationTable(const Guid& guid);

inline constexpr size_t kMicrosecondsPerSecond = 1'000'000;
void Stall(size_t microseconds);

[[noreturn]] void ResetSystem(ResetType type);

}  // namespace qv
