// The DXE services table and the architectural protocols of PI.
#pragma once

#include "uefi/system_table.h"

namespace qv {

// Found as a configuration table.
struct DxeServicesTable {
  static constexpr Guid kGuid = "05AD34BA-6F02-4214-952E-4DA0398E2BB9"_guid;
  TableHeader header;
  UnusedSlot memory_space_services[7];
  UnusedSlot io_space_services[6];
  // Starts the drivers that have become startable; kNotFound when there was none.
  Status(EFIAPI* Dispatch)();
};
static_assert(offsetof(DxeServicesTable, Dispatch) == 0x80);

// Installed once variables can be read.
struct VariableArchProtocol {
  static constexpr Guid kGuid = "1E5668E2-8481-11D4-BCF1-0080C73C8881"_guid;
};

// Installed once non-volatile variables can be written.
struct VariableWriteArchProtocol {
  static constexpr Guid kGuid = "6441F818-6362-4E44-B570-7DBA31DD2453"_guid;
};

// The boot manager, which the core enters when no driver is left to start.
struct BdsArchProtocol {
  static constexpr Guid kGuid = "665E3FF6-46CC-11D4-9A38-0090273FC14D"_guid;
  void(EFIAPI* Entry)(BdsArchProtocol* self);
};

// Marker: Stall works.
struct MetronomeArchProtocol {
  static constexpr Guid kGuid = "26BACCB2-6F42-11D4-BCE7-0080C73C8881"_guid;
};

}  // namespace qv
