// Asks the platform to protect the two stored orders.
#pragma once

#include "lib/uefi/protocols.h"
#include "lib/uefi/text.h"
#include "qv/boot_order.h"

namespace qv::boot_order {

class ProtectedVariables {
 public:
  // Publishes the whole list or nothing: nothing when the platform takes no such list, and
  // kAccessDenied when SMM is locked already.
  Status PublishProtectedVariables();

 private:
  // The platform is handed pool memory only, never a pointer into the image.
  struct Copy {
    using IsRelocatable = void;

    PoolPtr<Guid> vendor;
    PoolText name;
  };

  Status AddEntry(const Variable<BootOrderRecord>& variable);

  PoolVector<Copy> copies_;
  PoolVector<ProtectedVariableEntry> entries_;
  PoolPtr<ProtectedVariableListProtocol> list_;
  Installation installation_;
};

}  // namespace qv::boot_order
