// The buffer that the tool and the driver share.
#pragma once

#include "lib/uefi/bytes.h"
#include "lib/uefi/result.h"
#include "uefi/system_table.h"

namespace qv::config_tool {

// Reserves the buffer for good, and tells its address in the OEML table and in QvLinuxBufferAddr.
// A failure leaves none of the three behind.
Result<MutableBytes> PublishConfigBuffer(SystemTable& system_table);

inline PhysicalAddress AddressOf(Bytes bytes) {
  return reinterpret_cast<PhysicalAddress>(bytes.data());
}

}  // namespace qv::config_tool
