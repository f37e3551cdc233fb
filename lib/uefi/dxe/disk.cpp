#include "lib/uefi/dxe/disk.h"

namespace qv {

Result<PoolBytes> ReadBlock(BlockIoProtocol& device, Lba lba) {
  return ReadBlocks(device, lba, device.media->block_size);
}

Result<PoolBytes> ReadBlocks(BlockIoProtocol& device, Lba first, uint32_t size) {
  const size_t block_size = device.media->block_size;
  if (block_size == 0) return Status::kNoMedia;
  PoolBytes blocks = TRY(PoolBytes::Allocate((size + block_size - 1) / block_size * block_size));
  TRY(device.ReadBlocks(&device, device.media->media_id, first, blocks.size(), blocks.data()));
  return blocks;
}

}  // namespace qv
