#include <algorithm>

#include "lib/uefi/driver.h"
#include "lib/uefi/smm/handlers.h"
#include "lib/uefi/smm/outside_memory.h"
#include "qv/smm_messages.h"
#include "tests/machine/smm-mirror/mirror.h"

namespace qv::test {

class Mirror {
 public:
  Status Start(SystemTable& system_table) {
    // An answer is to prove that SMM was entered.
    if (IsOutsideSmram(reinterpret_cast<PhysicalAddress>(this), 1)) return Status::kUnsupported;
    TRY(memory_.Start(system_table));
    return handler_.Register(kMirrorGuid, OnMessage);
  }

 private:
  static Status EFIAPI OnMessage(Handle, const void*, void* message, size_t*) {
    auto& request = *static_cast<SmmFunctionRequest*>(message);
    const auto data = Instance<Mirror>().memory_.Reach(request.data, request.data_size);
    if (data) std::reverse(data->begin(), data->end());
    request.status = data ? Status::kSuccess : Status::kAccessDenied;
    return Status::kSuccess;
  }

  OutsideMemory memory_;
  SmiHandler handler_;
};

}  // namespace qv::test

qv::Status qv::ImageMain(SystemTable& system_table) {
  return StartDriver<test::Mirror>(system_table);
}
