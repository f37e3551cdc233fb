// The system table with its boot and runtime services.
#pragma once

#include "uefi/base.h"
#include "uefi/console.h"
#include "uefi/variable.h"

namespace qv {

struct DevicePathProtocol;

enum class Tpl : size_t { kApplication = 4, kCallback = 8, kNotify = 16, kHighLevel = 31 };

enum class MemoryType : uint32_t {
  kReserved,
  kLoaderCode,
  kLoaderData,
  kBootServicesCode,
  kBootServicesData,
  kRuntimeServicesCode,
  kRuntimeServicesData,
  kConventional,
  kUnusable,
  kAcpiReclaim,
  kAcpiNvs,
  kMemoryMappedIo,
  kMemoryMappedIoPortSpace,
  kPalCode,
  kPersistent,
};

enum class AllocateType : uint32_t { kAnyPages, kMaxAddress, kAddress };

struct MemoryDescriptor {
  MemoryType type;
  uint32_t padding;
  PhysicalAddress physical_start;
  uint64_t virtual_start;
  uint64_t page_count;
  uint64_t attribute;
};
static_assert(sizeof(MemoryDescriptor) == 40);
// The attribute of memory that can be cached, which tells RAM from a device's registers.
inline constexpr uint64_t kMemoryWriteBack = 8;

inline constexpr uint32_t kEventTimer = 0x80000000;
inline constexpr uint32_t kEventNotifyWait = 0x100;
inline constexpr uint32_t kEventNotifySignal = 0x200;
using EventNotify = void(EFIAPI*)(EventHandle event, void* context);

inline constexpr Guid kEndOfDxeEventGroupGuid = "02CE967A-DD7E-4FFC-9EE7-810CF0470880"_guid;
inline constexpr Guid kReadyToBootEventGroupGuid = "7CE88FB3-4BD7-4679-87A8-A8D8DEE50D2B"_guid;
inline constexpr Guid kLegacyBootEventGroupGuid = "2A571201-4966-47F6-8B86-F31E41F32F10"_guid;
inline constexpr Guid kExitBootServicesEventGroupGuid = "27ABF055-B1B8-4C26-8048-748F37BAA2DF"_guid;

enum class TimerDelay : uint32_t { kCancel, kPeriodic, kRelative };
enum class InterfaceType : uint32_t { kNative };
enum class SearchType : uint32_t { kAllHandles, kByRegisterNotify, kByProtocol };
enum class ResetType : uint32_t { kCold, kWarm, kShutdown };

struct Time {
  uint16_t year;
  uint8_t month;
  uint8_t day;
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
  uint8_t padding1;
  uint32_t nanosecond;
  int16_t time_zone;
  uint8_t daylight;
  uint8_t padding2;
};
static_assert(sizeof(Time) == 16);

struct TableHeader {
  uint64_t signature;
  uint32_t revision;
  uint32_t header_size;
  uint32_t crc32;
  uint32_t reserved;
};
inline constexpr uint32_t kUefiRevision2 = 0x00020000;

// One use of a protocol interface.
struct OpenProtocolEntry {
  static constexpr uint32_t kByChildController = 0x08;
  static constexpr uint32_t kByDriver = 0x10;

  Handle agent;
  Handle controller;
  uint32_t attributes;
  uint32_t open_count;
};

struct BootServicesTable {
  TableHeader header;
  Tpl(EFIAPI* RaiseTpl)(Tpl tpl);
  void(EFIAPI* RestoreTpl)(Tpl tpl);
  Status(EFIAPI* AllocatePages)(AllocateType how, MemoryType type, size_t pages,
                                PhysicalAddress* address);
  Status(EFIAPI* FreePages)(PhysicalAddress address, size_t pages);
  Status(EFIAPI* GetMemoryMap)(size_t* size, MemoryDescriptor* map, size_t* key,
                               size_t* descriptor_size, uint32_t* descriptor_version);
  Status(EFIAPI* AllocatePool)(MemoryType type, size_t size, void** buffer);
  Status(EFIAPI* FreePool)(void* buffer);
  Status(EFIAPI* CreateEvent)(uint32_t type, Tpl tpl, EventNotify notify, void* context,
                              EventHandle* event);
  Status(EFIAPI* SetTimer)(EventHandle event, TimerDelay delay, uint64_t time_in_100ns);
  Status(EFIAPI* WaitForEvent)(size_t count, EventHandle* events, size_t* index);
  Status(EFIAPI* SignalEvent)(EventHandle event);
  Status(EFIAPI* CloseEvent)(EventHandle event);
  Status(EFIAPI* CheckEvent)(EventHandle event);
  Status(EFIAPI* InstallProtocolInterface)(Handle* handle, const Guid* protocol, InterfaceType type,
                                           void* interface);
  Status(EFIAPI* ReinstallProtocolInterface)(Handle handle, const Guid* protocol,
                                             void* old_interface, void* new_interface);
  Status(EFIAPI* UninstallProtocolInterface)(Handle handle, const Guid* protocol, void* interface);
  Status(EFIAPI* HandleProtocol)(Handle handle, const Guid* protocol, void** interface);
  UnusedSlot reserved;
  Status(EFIAPI* RegisterProtocolNotify)(const Guid* protocol, EventHandle event,
                                         void** registration);
  UnusedSlot locate_handle;
  Status(EFIAPI* LocateDevicePath)(const Guid* protocol, const DevicePathProtocol** path,
                                   Handle* device);
  Status(EFIAPI* InstallConfigurationTable)(const Guid* guid, void* table);
  Status(EFIAPI* LoadImage)(Boolean boot_policy, Handle parent, const DevicePathProtocol* path,
                            const void* source, size_t source_size, Handle* image);
  Status(EFIAPI* StartImage)(Handle image, size_t* exit_data_size, char16_t** exit_data);
  UnusedSlot exit;
  Status(EFIAPI* UnloadImage)(Handle image);
  UnusedSlot exit_boot_services;
  UnusedSlot get_next_monotonic_count;
  Status(EFIAPI* Stall)(size_t microseconds);
  Status(EFIAPI* SetWatchdogTimer)(size_t seconds, uint64_t code, size_t data_size,
                                   const char16_t* data);
  Status(EFIAPI* ConnectController)(Handle controller, Handle* drivers,
                                    const DevicePathProtocol* remaining_path, Boolean recursive);
  Status(EFIAPI* DisconnectController)(Handle controller, Handle driver, Handle child);
  UnusedSlot open_protocol;
  UnusedSlot close_protocol;
  // Both arrays are the caller's to free.
  Status(EFIAPI* OpenProtocolInformation)(Handle handle, const Guid* protocol,
                                          OpenProtocolEntry** entries, size_t* count);
  Status(EFIAPI* ProtocolsPerHandle)(Handle handle, const Guid*** protocols, size_t* count);
  Status(EFIAPI* LocateHandleBuffer)(SearchType search, const Guid* protocol, void* key,
                                     size_t* count, Handle** handles);
  Status(EFIAPI* LocateProtocol)(const Guid* protocol, void* registration, void** interface);
  UnusedSlot install_multiple_protocol_interfaces;
  UnusedSlot uninstall_multiple_protocol_interfaces;
  Status(EFIAPI* CalculateCrc32)(const void* data, size_t size, uint32_t* crc);
  UnusedSlot copy_mem;
  UnusedSlot set_mem;
  Status(EFIAPI* CreateEventEx)(uint32_t type, Tpl tpl, EventNotify notify, void* context,
                                const Guid* group, EventHandle* event);
};
static_assert(offsetof(BootServicesTable, LoadImage) == 0xC8);
static_assert(offsetof(BootServicesTable, LocateProtocol) == 0x140);
static_assert(sizeof(BootServicesTable) == 0x178);

struct RuntimeServicesTable {
  TableHeader header;
  Status(EFIAPI* GetTime)(Time* time, void* capabilities);
  UnusedSlot set_time;
  UnusedSlot get_wakeup_time;
  UnusedSlot set_wakeup_time;
  UnusedSlot set_virtual_address_map;
  UnusedSlot convert_pointer;
  Status(EFIAPI* GetVariable)(const char16_t* name, const Guid* vendor,
                              VariableAttributes* attributes, size_t* size, void* data);
  Status(EFIAPI* GetNextVariableName)(size_t* name_size, char16_t* name, Guid* vendor);
  Status(EFIAPI* SetVariable)(const char16_t* name, const Guid* vendor,
                              VariableAttributes attributes, size_t size, const void* data);
  UnusedSlot get_next_high_monotonic_count;
  void(EFIAPI* ResetSystem)(ResetType type, Status status, size_t data_size, const void* data);
};
static_assert(offsetof(RuntimeServicesTable, ResetSystem) == 0x68);

struct ConfigurationTable {
  Guid guid;
  void* table;
};

struct SystemTable {
  TableHeader header;
  const char16_t* firmware_vendor;
  uint32_t firmware_revision;
  Handle console_in_handle;
  SimpleTextInputProtocol* console_in;
  Handle console_out_handle;
  SimpleTextOutputProtocol* console_out;
  Handle standard_error_handle;
  SimpleTextOutputProtocol* standard_error;
  RuntimeServicesTable* runtime_services;
  BootServicesTable* boot_services;
  size_t configuration_table_count;
  ConfigurationTable* configuration_tables;
};
static_assert(sizeof(SystemTable) == 120);

}  // namespace qv
