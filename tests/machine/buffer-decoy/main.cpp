// Points QvLinuxBufferAddr at the second page of the buffer just before the OS starts. It stands in
// for the OS, which this UEFI core does not let write a volatile variable.
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/events.h"
#include "lib/uefi/variables.h"
#include "qv/config_channel.h"

namespace qv {
namespace {

class BufferDecoy {
 public:
  Status Start() {
    return ready_to_boot_.JoinGroup(kReadyToBootEventGroupGuid, Bind<&BufferDecoy::Rewrite>(this));
  }

 private:
  void Rewrite() {
    const PhysicalAddress buffer = ReadVariable(kLinuxBufferAddressVariable).ValueOr(0);
    Ignore(WriteVariable(kLinuxBufferAddressVariable, buffer + kPageSize));
    ready_to_boot_.Close();
  }

  Event ready_to_boot_;
};

}  // namespace

Status ImageMain(SystemTable&) { return StartDriver<BufferDecoy>(); }

}  // namespace qv
