#include "lib/uefi/smm/outside_memory.h"

#include "lib/uefi/hardware.h"

namespace qv {
namespace {

bool IsRamForSmm(const MemoryDescriptor& entry) {
  const bool kept_from_the_os = entry.type == MemoryType::kReserved ||
                                entry.type == MemoryType::kRuntimeServicesData ||
                                entry.type == MemoryType::kAcpiNvs;
  return kept_from_the_os && (entry.attribute & kMemoryWriteBack) != 0;
}

}  // namespace

Status OutsideMemory::Start(SystemTable& system_table) {
  started_ = this;
  get_memory_map_ = system_table.boot_services->GetMemoryMap;
  TRY(lock_watch_.Start(SmmReadyToLockProtocol::kGuid, OnReadyToLock));
  return NoteMemoryMap();
}

std::optional<MutableBytes> OutsideMemory::Reach(PhysicalAddress address, uint64_t size) const {
  // The first check also rules out a range that wraps.
  if (address == 0 || !IsOutsideSmram(address, size)) return std::nullopt;
  if (!MayTouch({address, address + size})) return std::nullopt;
  return PhysicalMemory(address, size);
}

Status EFIAPI OutsideMemory::OnReadyToLock(const Guid*, void*, Handle) {
  if (!started_->get_memory_map_) return Status::kSuccess;
  const Status status = started_->NoteMemoryMap();
  started_->get_memory_map_ = nullptr;
  return status;
}

// A failure leaves too few ranges, never stale ones.
Status OutsideMemory::NoteMemoryMap() {
  ranges_.Truncate(0);
  size_t size = 0;
  size_t key = 0;
  size_t stride = 0;
  uint32_t version = 0;
  const Status probe = get_memory_map_(&size, nullptr, &key, &stride, &version);
  if (probe != Status::kBufferTooSmall) return probe;
  PoolBytes map = TRY(PoolBytes::Allocate(size));  // SMM pool, so the map stays as it is.
  auto* entries = reinterpret_cast<MemoryDescriptor*>(map.data());
  TRY(get_memory_map_(&size, entries, &key, &stride, &version));
  if (stride < sizeof(MemoryDescriptor)) return Status::kUnsupported;

  ByteReader reader(Bytes(map).first(std::min(size, map.size())));
  while (const std::optional<Bytes> bytes = reader.Take(stride)) {
    const auto entry = LoadRecord<MemoryDescriptor>(*bytes);
    if (!IsRamForSmm(entry)) continue;
    const PhysicalAddress start = entry.physical_start;
    TRY(ranges_.Append({start, start + entry.page_count * kPageSize}));
  }
  return Status::kSuccess;
}

// Neighbouring ranges may each hold a piece.
bool OutsideMemory::MayTouch(Range wanted) const {
  while (wanted.start < wanted.end) {
    const Range* holder = std::ranges::find_if(ranges_, [&](const Range& range) {
      return range.start <= wanted.start && wanted.start < range.end;
    });
    if (holder == ranges_.end()) return false;
    wanted.start = holder->end;
  }
  return true;
}

}  // namespace qv
