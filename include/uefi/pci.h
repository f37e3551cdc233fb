#pragma once

#include "uefi/base.h"

namespace qv {

enum class PciWidth : uint32_t { kUint8, kUint16, kUint32 };

// The start of a function's configuration space.
struct PciConfigHeader {
  uint16_t vendor_id;
  uint16_t device_id;
  uint16_t command;
  uint16_t status;
  uint8_t revision;
  uint8_t programming_interface;
  uint8_t subclass;
  uint8_t base_class;
};
static_assert(sizeof(PciConfigHeader) == 12);

inline constexpr uint8_t kPciClassMassStorage = 0x01;
inline constexpr uint8_t kPciSubclassSata = 0x06;
inline constexpr uint8_t kPciSubclassNvme = 0x08;
inline constexpr uint8_t kPciClassNetwork = 0x02;
inline constexpr uint8_t kPciClassSerialBus = 0x0C;
inline constexpr uint8_t kPciSubclassUsb = 0x03;

struct PciIoProtocol {
  static constexpr Guid kGuid = "4CF5B200-68B8-4CA5-9EEC-B23E3F50029A"_guid;
  UnusedSlot poll_and_bar_access[6];
  Status(EFIAPI* ReadConfig)(PciIoProtocol* self, PciWidth width, uint32_t offset, size_t count,
                             void* buffer);
  Status(EFIAPI* WriteConfig)(PciIoProtocol* self, PciWidth width, uint32_t offset, size_t count,
                              const void* buffer);
  UnusedSlot copy_and_dma[6];
  Status(EFIAPI* GetLocation)(PciIoProtocol* self, size_t* segment, size_t* bus, size_t* device,
                              size_t* function);
};
static_assert(offsetof(PciIoProtocol, GetLocation) == 0x70);

// Only looked for, to connect the handles that carry it.
struct PciRootBridgeIoProtocol {
  static constexpr Guid kGuid = "2F707EBB-4A1A-11D4-9A38-0090273FC14D"_guid;
};

}  // namespace qv
