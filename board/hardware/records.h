// The SMBIOS records of what the emulated machine is made of.
#pragma once

#include "lib/uefi/dxe/smbios.h"
#include "lib/uefi/smbios_strings.h"

namespace qv::board {

Status AddProcessorRecords();
Status AddMemoryRecords();

template <class Fields>
Result<SmbiosHandle> AddRecord(const Fields& fields, const SmbiosStrings& strings = {}) {
  return AddSmbiosRecord(TRY(strings.BuildRecord(fields)));
}

}  // namespace qv::board
