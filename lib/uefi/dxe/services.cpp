#include "lib/uefi/dxe/services.h"

#include <span>

#include "lib/uefi/hardware.h"

namespace qv {
namespace {

Handle attached_image;
SystemTable* attached_system_table;

}  // namespace

void AttachSystemTable(Handle image, SystemTable& system_table) {
  attached_image = image;
  attached_system_table = &system_table;
}

Handle ImageHandle() { return attached_image; }

SystemTable& System() { return *attached_system_table; }

void* FindConfigurationTable(const Guid& guid) {
  for (const auto& entry :
       std::span(System().configuration_tables, System().configuration_table_count)) {
    if (entry.guid == guid) return entry.table;
  }
  return nullptr;
}

void Stall(size_t microseconds) { Ignore(BootServices().Stall(microseconds)); }

void ResetSystem(ResetType type) {
  RuntimeServices().ResetSystem(type, Status::kSuccess, 0, nullptr);
  HaltForever();
}

}  // namespace qv
