// The tables that an SMM image is started with.
#pragma once

#include "lib/uefi/result.h"
#include "uefi/smm.h"

namespace qv {

// The image entry calls this before anything else. It finds the SMM system table and the SMRAM
// ranges, and keeps no way back to boot services: their code lies where the OS can rewrite it.
Status AttachSmm(SystemTable& system_table);

SmmSystemTable& Smm();

// Whether the whole range lies outside SMRAM and within the processor's address width. The
// range at the default SMBASE counts as SMRAM, whether or not the platform lists it.
bool IsOutsideSmram(PhysicalAddress address, uint64_t size);

// A protocol of the boot-service world, or null. Only a driver's entry may find and use one.
template <class P>
P* LocateOutsideSmm(SystemTable& system_table) {
  void* interface = nullptr;
  const Status status = system_table.boot_services->LocateProtocol(&P::kGuid, nullptr, &interface);
  return status.IsError() ? nullptr : static_cast<P*>(interface);
}

}  // namespace qv
