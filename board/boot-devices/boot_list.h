// The board's categories of boot device, in their default order.
#pragma once

#include "lib/uefi/device_path.h"
#include "lib/uefi/dxe/hii.h"
#include "lib/uefi/protocols.h"
#include "qv/boot_devices.h"

namespace qv::board {

class BootList {
 public:
  Status Start();

 private:
  struct Category {
    StringId description;
    const char16_t* marshal_name;
    uint8_t mask;
    bool keeps_its_place;
  };

  struct Entry {
    BootCategoryNode node{};
    OwnedDevicePath path;
  };

  Status AddUefiCategories();
  Status AddLegacyCategories();
  // The device is at `nodes` below the PCI root.
  template <class... Nodes>
  Status Add(ListEntry& list, const Category& category, const Nodes&... nodes);

  HiiPackageList strings_;
  PoolVector<PoolPtr<Entry>> entries_;
  ListEntry legacy_nodes_{&legacy_nodes_, &legacy_nodes_};
  ListEntry uefi_nodes_{&uefi_nodes_, &uefi_nodes_};
  PlatformBootListProtocol table_{};
  Installation installation_;
};

}  // namespace qv::board
