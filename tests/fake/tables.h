// The configuration tables of the system table, with the two that the platform always has: the HOB
// list and the DXE services.
#pragma once

#include <vector>

#include "tests/fake/blob.h"
#include "tests/fake/component.h"
#include "uefi/dxe_services.h"
#include "uefi/hob.h"

namespace qv::fake {

class Tables : public Component<Tables> {
 public:
  // A null `table` removes the entry.
  void Set(const Guid& guid, void* table);
  void* Find(const Guid& guid) const;

  // Both move the HOB list.
  void SetBootMode(BootMode mode);
  void AddHob(const Guid& name, BlobView payload);

  void PowerOn(SystemTable& system);

  Status InstallConfigurationTable(const Guid* guid, void* table);

  // Stands in for the drivers that the DXE services' Dispatch would start.
  std::function<Status()> on_dispatch;

 private:
  Status Dispatch();
  void PublishHobs();

  SystemTable* system_ = nullptr;
  std::vector<ConfigurationTable> entries_;
  DxeServicesTable dxe_services_{};
  BootMode boot_mode_{};
  Blob guid_hobs_;
  Blob hob_list_;
};

}  // namespace qv::fake
