// The system table of System Management Mode, and the protocols through which a driver finds it.
#pragma once

#include "uefi/base.h"
#include "uefi/system_table.h"

namespace qv {

// `buffer` is the body of the message that a GUIDed handler was registered for, or the details of
// the event for a handler registered with a dispatcher.
using SmiHandlerFunction = Status(EFIAPI*)(Handle registration, const void* context, void* buffer,
                                           size_t* buffer_size);
using SmmNotifyFunction = Status(EFIAPI*)(const Guid* protocol, void* interface, Handle handle);

// A root handler's answer that lets the other root handlers run as well.
inline constexpr Status kInterruptSourcePending{0x2000000000000000};

struct SmmSystemTable {
  TableHeader header;
  const char16_t* firmware_vendor;
  uint32_t firmware_revision;
  UnusedSlot install_configuration_table;
  UnusedSlot cpu_io[4];
  Status(EFIAPI* AllocatePool)(MemoryType type, size_t size, void** buffer);
  Status(EFIAPI* FreePool)(void* buffer);
  UnusedSlot allocate_pages;
  UnusedSlot free_pages;
  UnusedSlot startup_this_ap;
  size_t current_cpu;
  size_t cpu_count;
  size_t* cpu_save_state_sizes;
  void** cpu_save_states;
  size_t configuration_table_count;
  ConfigurationTable* configuration_tables;
  Status(EFIAPI* InstallProtocolInterface)(Handle* handle, const Guid* protocol, InterfaceType type,
                                           void* interface);
  Status(EFIAPI* UninstallProtocolInterface)(Handle handle, const Guid* protocol, void* interface);
  UnusedSlot handle_protocol;
  // A null `notify` withdraws the registration.
  Status(EFIAPI* RegisterProtocolNotify)(const Guid* protocol, SmmNotifyFunction notify,
                                         void** registration);
  UnusedSlot locate_handle;
  Status(EFIAPI* LocateProtocol)(const Guid* protocol, void* registration, void** interface);
  Status(EFIAPI* SmiManage)(const Guid* type, const void* context, void* buffer, size_t* size);
  // A null `type` registers a root handler, which runs on every SMI.
  Status(EFIAPI* SmiHandlerRegister)(SmiHandlerFunction handler, const Guid* type,
                                     Handle* registration);
  Status(EFIAPI* SmiHandlerUnregister)(Handle registration);
};
static_assert(offsetof(SmmSystemTable, AllocatePool) == 0x50);
static_assert(offsetof(SmmSystemTable, LocateProtocol) == 0xD0);
static_assert(sizeof(SmmSystemTable) == 0xF0);

// Found through boot services.
struct SmmBase2Protocol {
  static constexpr Guid kGuid = "F4CCBFB7-F6E0-47FD-9DD4-10A8F150C191"_guid;
  Status(EFIAPI* InSmm)(const SmmBase2Protocol* self, Boolean* in_smram);
  Status(EFIAPI* GetSmstLocation)(const SmmBase2Protocol* self, SmmSystemTable** table);
};

struct SmramDescriptor {
  PhysicalAddress physical_start;
  PhysicalAddress cpu_start;
  uint64_t physical_size;
  uint64_t region_state;
};
static_assert(sizeof(SmramDescriptor) == 32);

// Found through boot services.
struct SmmAccess2Protocol {
  static constexpr Guid kGuid = "C2702B74-800C-4131-8746-8FB5B89CE4AC"_guid;
  UnusedSlot open;
  UnusedSlot close;
  UnusedSlot lock;
  Status(EFIAPI* GetCapabilities)(const SmmAccess2Protocol* self, size_t* map_size,
                                  SmramDescriptor* map);
};

enum class SaveStateRegister : uint32_t { kRax = 38, kRbx, kRcx, kRdx, kRsp, kRbp, kRsi, kRdi };

// The registers that each processor held when the SMI arrived.
struct SmmCpuProtocol {
  static constexpr Guid kGuid = "EB346B97-975F-4A9F-8B22-F8E92BB3D569"_guid;
  Status(EFIAPI* ReadSaveState)(const SmmCpuProtocol* self, size_t width, SaveStateRegister which,
                                size_t cpu, void* value);
  UnusedSlot write_save_state;
};

struct SmmVariableProtocol {
  static constexpr Guid kGuid = "ED32D533-99E6-4209-9CC0-2D72CDD998A7"_guid;
  Status(EFIAPI* GetVariable)(const char16_t* name, const Guid* vendor,
                              VariableAttributes* attributes, size_t* size, void* data);
  Status(EFIAPI* GetNextVariableName)(size_t* name_size, char16_t* name, Guid* vendor);
  Status(EFIAPI* SetVariable)(const char16_t* name, const Guid* vendor,
                              VariableAttributes attributes, size_t size, const void* data);
  UnusedSlot query_variable_info;
};

// Appears in SMM when the End-of-DXE event group has been signalled.
struct SmmEndOfDxeProtocol {
  static constexpr Guid kGuid = "24E70042-D5C5-4260-8C39-0AD3AA32E93D"_guid;
};

// The boot manager installs this through boot services to have SMRAM locked.
struct DxeSmmReadyToLockProtocol {
  static constexpr Guid kGuid = "60FF8964-E906-41D0-AFED-F241E974E08E"_guid;
};

// Appears in SMM just before SMRAM is locked: the last moment at which boot services can be
// trusted.
struct SmmReadyToLockProtocol {
  static constexpr Guid kGuid = "47B7FA8C-F4BD-4AF6-8200-333086F0D2C8"_guid;
};

}  // namespace qv
