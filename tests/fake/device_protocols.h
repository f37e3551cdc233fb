// The protocol interfaces through which Devices shows what it was told about.
#pragma once

#include "tests/fake/devices.h"
#include "uefi/pci.h"

namespace qv::fake {

struct PciIo : PciIoProtocol {
  PciIo(PciSlot at, uint8_t base_class, uint8_t subclass);

  PciSlot slot;
  PciConfigHeader config;
};

// Of the whole drive, or of one of its partitions.
struct BlockIo : BlockIoProtocol {
  explicit BlockIo(const Drive& of, const Partition* partition = nullptr);

  const Drive* drive;
  Lba first_block;
  std::unique_ptr<BlockIoMedia> owned_media;
};

struct DiskInfo : DiskInfoProtocol {
  explicit DiskInfo(const Drive& of);

  const Drive* drive;
};

struct UsbIo : UsbIoProtocol {
  explicit UsbIo(const Drive& of);

  const Drive* drive;
};

struct NetworkLoader : LoadFileProtocol {
  explicit NetworkLoader(const NetworkCard& of);

  const NetworkCard* card;
};

// `text`, cut or filled with blanks to `width`.
std::string Padded(std::string text, size_t width);

}  // namespace qv::fake
