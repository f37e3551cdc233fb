#include "lib/uefi/dxe/disk.h"

namespace qv {

Result<PoolBytes> ReadBlock(BlockIoProtocol& device, Lba lba) {
  PoolBytes block = TRY(PoolBytes::Allocate(device.media->block_size));
  TRY(device.ReadBlocks(&device, device.media->media_id, lba, block.size(), block.data()));
  return block;
}

}  // namespace qv
