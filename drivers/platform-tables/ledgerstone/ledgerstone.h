// Ledgerstone gives the machine its SMBIOS identity. All its work is done when it loads.
#pragma once

#include "lib/uefi/dxe/hii.h"

namespace qv::ledgerstone {

class Ledgerstone {
 public:
  Status Start();

 private:
  Result<PoolText> GetManufacturerName() const;

  HiiPackageList strings_;
};

}  // namespace qv::ledgerstone
