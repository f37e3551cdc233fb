#include "tests/fake/communication.h"

#include "tests/fake/memory.h"
#include "tests/fake/protocols.h"
#include "tests/fake/smm.h"
#include "tests/fake/tables.h"

namespace qv::fake {

void Communication::OnMessage(const Guid& guid, Handler handler) {
  handlers_.emplace_front(guid, std::move(handler));
}

void Communication::SetRegions(const std::vector<size_t>& page_counts) {
  table_ = BlobOf(SmmCommunicationRegionTable{SmmCommunicationRegionTable::kVersion,
                                              static_cast<uint32_t>(page_counts.size()),
                                              sizeof(MemoryDescriptor)});
  for (size_t pages : page_counts) {
    const void* start = Memory::Get().AddPages(MemoryType::kReserved, pages).data();
    const MemoryDescriptor entry{.type = MemoryType::kConventional,
                                 .physical_start = reinterpret_cast<PhysicalAddress>(start),
                                 .page_count = pages};
    table_ = Join({table_, BlobOf(entry)});
  }
  Tables::Get().Set(SmmCommunicationRegionTable::kGuid, table_.data());
}

std::span<MemoryDescriptor> Communication::regions() {
  auto* header = reinterpret_cast<SmmCommunicationRegionTable*>(table_.data());
  return {reinterpret_cast<MemoryDescriptor*>(header + 1), header->entry_count};
}

bool Communication::InRegion(const void* data, size_t size) {
  return std::ranges::any_of(regions(), [&](const MemoryDescriptor& entry) {
    const uint64_t offset = reinterpret_cast<PhysicalAddress>(data) - entry.physical_start;
    const uint64_t room = entry.page_count * kPageSize;
    return offset < room && size <= room - offset;
  });
}

void Communication::PowerOn() {
  handlers_.clear();
  messages.clear();
  SetRegions({1, 1, 1, 1, 1, 1, 1, 1, 16, 16});
  protocol_ = {.Communicate = kMember<&Communication::Communicate>};
  Protocols::Get().Install(&protocol_);
}

Status Communication::Communicate(void* message, size_t* size) {
  if (!message) return Status::kInvalidParameter;
  auto* header = static_cast<SmmCommunicateHeader*>(message);
  const size_t whole = size ? *size : sizeof(*header) + header->message_length;
  if (whole < sizeof(*header) + header->message_length || !InRegion(message, whole)) {
    ReportViolation("a message to SMM is cut short or lies outside the communication regions");
    return Status::kInvalidParameter;
  }
  const std::span body(reinterpret_cast<uint8_t*>(header + 1), whole - sizeof(*header));
  messages.push_back({header->header_guid, BlobAt(body.data(), header->message_length)});
  for (const auto& [guid, handler] : handlers_) {
    if (guid != header->header_guid) continue;
    handler(body);
    return Status::kSuccess;
  }
  return Smm::Get().RaiseSmi(header->header_guid, body);
}

}  // namespace qv::fake
