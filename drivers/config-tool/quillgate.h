// Quillgate lets a tool under the OS dump and apply the settings and change the administrator
// password. It runs in SMM on bytes that the OS chooses; request.h is where they are checked.
#pragma once

#include "lib/uefi/smm/handlers.h"
#include "lib/uefi/smm/outside_memory.h"
#include "uefi/smm_dispatch.h"

namespace qv::config_tool {

class Quillgate {
 public:
  Status Start(SystemTable& system_table);

 private:
  static Status EFIAPI ConfigSmiHandler(Handle, const void*, void* details, size_t*);
  void Serve(PhysicalAddress header_address) const;

  DispatchedHandler<SmmSwDispatch2Protocol> handler_;
  OutsideMemory outside_memory_;
  // The OS can rewrite the table and the variable that publish the buffer, so only this counts.
  MutableBytes buffer_;
};

}  // namespace qv::config_tool
