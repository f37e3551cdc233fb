// Questions about PCI devices.
#pragma once

#include "board/chipset.h"
#include "lib/uefi/dxe/device_path.h"
#include "uefi/pci.h"

namespace qv::board {

// All zero when it cannot be read.
inline PciConfigHeader ReadConfigHeader(PciIoProtocol& device) {
  PciConfigHeader header{};
  Ignore(device.ReadConfig(&device, PciWidth::kUint8, 0, sizeof header, &header));
  return header;
}

// kNotFound until the boot manager has had PCI enumerated.
inline Result<PciIoProtocol*> FindBuiltInDevice(PciNode place) {
  auto* device = ProtocolAlong<PciIoProtocol>(TRY(OwnedDevicePath::Join(kPciRoot, place)));
  if (!device) return Status::kNotFound;
  return device;
}

inline Result<HandleList> FindNetworkCards() {
  HandleList cards;
  for (const Handle handle : TRY(HandlesWith<PciIoProtocol>())) {
    if (ReadConfigHeader(*ProtocolOn<PciIoProtocol>(handle)).base_class == kPciClassNetwork) {
      TRY(cards.Append(handle));
    }
  }
  return cards;
}

}  // namespace qv::board
