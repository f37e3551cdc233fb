#include "lib/uefi/pool.h"

namespace qv::detail {

Status GrowRelocatableBlock(void*& data, size_t& capacity, size_t size, size_t count,
                            size_t element_size) {
  // Low enough that neither doubling nor the size in bytes can overflow.
  if (count > SIZE_MAX / 4 / element_size) return Status::kOutOfResources;
  const size_t grown = std::max(count, 2 * capacity);
  void* block = phase::AllocatePool(grown * element_size);
  if (!block) return Status::kOutOfResources;
  if (size != 0) __builtin_memcpy(block, data, size * element_size);
  if (data) phase::FreePool(data);
  data = block;
  capacity = grown;
  return Status::kSuccess;
}

}  // namespace qv::detail
