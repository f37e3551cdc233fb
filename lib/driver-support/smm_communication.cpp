#include "lib/driver-support/smm_communication.h"

#include "lib/uefi/dxe/services.h"
#include "lib/uefi/hardware.h"
#include "lib/uefi/protocols.h"
#include "qv/smm_messages.h"

namespace qv {
namespace {

constexpr MemoryType kFree = MemoryType::kConventional;
constexpr MemoryType kTaken = MemoryType::kReserved;

// An entry that holds data has this in the low half of its attribute, and the size in the high one.
constexpr uint32_t kInUseMark = 1;
constexpr int kSizeShift = 32;

// The first entry is not ours to take. By convention the stride is fixed, whatever the table says.
std::span<MemoryDescriptor> SharedEntries() {
  auto* table = static_cast<SmmCommunicationRegionTable*>(
      FindConfigurationTable(SmmCommunicationRegionTable::kGuid));
  if (!table || table->entry_count == 0) return {};
  return std::span(reinterpret_cast<MemoryDescriptor*>(table + 1), table->entry_count).subspan(1);
}

size_t Capacity(const MemoryDescriptor& entry) { return entry.page_count * kPageSize; }

}  // namespace

Result<MutableBytes> SmmCommunicateAllocate(size_t size) {
  if (size == 0) return Status::kInvalidParameter;
  for (MemoryDescriptor& entry : SharedEntries()) {
    if (entry.type != kFree || Capacity(entry) < size) continue;
    entry.type = kTaken;
    entry.attribute = size << kSizeShift | kInUseMark;
    const MutableBytes buffer = PhysicalMemory(entry.physical_start, size);
    SecureZero(buffer);
    return buffer;
  }
  return Status::kOutOfResources;
}

Result<MutableBytes> SmmCommunicateAllocateCopy(Bytes data) {
  const MutableBytes copy = TRY(SmmCommunicateAllocate(data.size()));
  CopyMemBounded(copy, data);
  return copy;
}

Status SmmCommunicateSend(MutableBytes message) {
  const auto* smm = Locate<SmmCommunicationProtocol>();
  size_t size = message.size();
  if (smm) Ignore(smm->Communicate(smm, message.data(), &size));
  for (MemoryDescriptor& entry : SharedEntries()) entry.type = kFree;
  return smm ? Status::kSuccess : Status::kNotFound;
}

void SmmCommunicateReleaseAll() {
  for (MemoryDescriptor& entry : SharedEntries()) {
    if (static_cast<uint32_t>(entry.attribute) != kInUseMark) continue;
    const size_t size = std::min(entry.attribute >> kSizeShift, Capacity(entry));
    SecureZero(PhysicalMemory(entry.physical_start, size));
    entry.attribute = 0;
    // A message that was never sent would otherwise keep its entries, until none is left.
    entry.type = kFree;
  }
}

Result<PhysicalAddress> SmmExchange::Attach(Bytes data) {
  return reinterpret_cast<PhysicalAddress>(TRY(SmmCommunicateAllocateCopy(data)).data());
}

Result<uint8_t*> SmmExchange::NewEnvelope(const Guid& header_guid, size_t body_size) {
  const SmmCommunicateHeader header{header_guid, body_size};
  message_ = TRY(SmmCommunicateAllocate(sizeof header + body_size));
  CopyMemBounded(message_, BytesOf(header));
  return message_.data() + sizeof header;
}

Status SmmCommunicateRequest(const Guid& handler, uint8_t function, MutableBytes data,
                             uint32_t* answer_size) {
  if (data.empty() && answer_size) return Status::kInvalidParameter;

  SmmExchange exchange;
  auto* request = TRY(exchange.NewMessage<SmmFunctionRequest>(handler));
  if (!data.empty()) request->data = TRY(exchange.Attach(data));
  request->data_size = data.size();
  request->function = function;
  request->status = Status::kNotFound;
  Ignore(exchange.Send());

  const bool answered = request->status == Status::kSuccess;
  if (answered && !data.empty()) {
    const size_t size = std::min<size_t>(data.size(), request->data_size);
    CopyMemBounded(data, PhysicalMemory(request->data, size));
  }
  if (answer_size && (answered || request->status == Status::kBufferTooSmall)) {
    *answer_size = request->data_size;
  }
  return request->status;
}

}  // namespace qv
