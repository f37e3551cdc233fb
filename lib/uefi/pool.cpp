#include "lib/uefi/pool.h"

namespace qv::detail {

PoolBlock::PoolBlock(PoolBlock&& other) noexcept { Swap(other); }

PoolBlock::~PoolBlock() {
  if (data_) phase::FreePool(data_);
}

void PoolBlock::Swap(PoolBlock& other) {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  std::swap(capacity_, other.capacity_);
}

Status PoolBlock::ReserveRelocatable(size_t count, size_t element_size) {
  if (count <= capacity_) return Status::kSuccess;
  // Low enough that neither doubling nor the size in bytes can overflow.
  if (count > SIZE_MAX / 4 / element_size) return Status::kOutOfResources;
  const size_t grown = std::max(count, 2 * capacity_);
  void* block = phase::AllocatePool(grown * element_size);
  if (!block) return Status::kOutOfResources;
  if (size_ != 0) __builtin_memcpy(block, data_, size_ * element_size);
  if (data_) phase::FreePool(data_);
  data_ = block;
  capacity_ = grown;
  return Status::kSuccess;
}

void PoolBlock::Shorten(size_t count) { size_ = std::min(size_, count); }

void PoolBlock::CloseGap(size_t index, size_t element_size) {
  auto* const gap = static_cast<uint8_t*>(data_) + index * element_size;
  --size_;
  __builtin_memmove(gap, gap + element_size, (size_ - index) * element_size);
}

}  // namespace qv::detail
