// Reading a disk's blocks.
#pragma once

#include "lib/uefi/pool.h"
#include "uefi/disk.h"

namespace qv {

// One whole block of the medium that is in the device now, whatever its block size.
Result<PoolBytes> ReadBlock(BlockIoProtocol& device, Lba lba);

// As many whole blocks as it takes to hold `size` bytes.
Result<PoolBytes> ReadBlocks(BlockIoProtocol& device, Lba first, uint32_t size);

}  // namespace qv
