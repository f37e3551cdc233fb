#include "tests/fake/smbios.h"

#include "tests/fake/memory.h"
#include "tests/fake/protocols.h"

namespace qv::fake {
namespace {

SmbiosHeader HeaderOf(const Blob& record) { return RecordIn<SmbiosHeader>(record); }

}  // namespace

SmbiosHandle Smbios::AddRecord(Blob formatted_area, const std::vector<std::string>& strings) {
  Blob record = std::move(formatted_area);
  record.at(offsetof(SmbiosHeader, length)) = record.size();
  for (const std::string& text : strings) {
    record.insert(record.end(), text.c_str(), text.c_str() + text.size() + 1);
  }
  record.resize(record.size() + (strings.empty() ? 2 : 1));
  return Store(std::move(record), kSmbiosHandleReserved);
}

Blob Smbios::Find(SmbiosType type) const {
  for (const Blob& record : records_) {
    if (HeaderOf(record).type == type) return record;
  }
  return {};
}

std::vector<std::string> Smbios::StringsOf(SmbiosType type) const {
  const Blob record = Find(type);
  std::vector<std::string> strings;
  for (size_t at = HeaderOf(record).length; at < record.size() && record[at] != 0;) {
    at += strings.emplace_back(reinterpret_cast<const char*>(&record[at])).size() + 1;
  }
  return strings;
}

void Smbios::PowerOn() {
  records_.clear();
  protocol_ = {.Add = kMember<&Smbios::AddFromCaller>,
               .GetNext = kMember<&Smbios::GetNext>,
               .major_version = 3};
  Protocols::Get().Install(&protocol_);
}

SmbiosHandle Smbios::Store(Blob record, SmbiosHandle handle) {
  if (handle == kSmbiosHandleReserved) {
    handle = 0;
    while (WithHandle(handle) != records_.end()) ++handle;
  }
  std::memcpy(&record[offsetof(SmbiosHeader, handle)], &handle, sizeof(handle));
  records_.push_back(std::move(record));
  return handle;
}

std::list<Blob>::iterator Smbios::WithHandle(SmbiosHandle handle) {
  return std::ranges::find_if(records_,
                              [&](const Blob& each) { return HeaderOf(each).handle == handle; });
}

Status Smbios::AddFromCaller(Handle, SmbiosHandle* handle, const SmbiosHeader* record) {
  if (!handle || !record || record->length < sizeof(*record)) return Status::kInvalidParameter;
  if (WithHandle(*handle) != records_.end()) return Status::kAlreadyStarted;
  if (!Memory::Get().MayAllocate()) return Status::kOutOfResources;
  const auto* bytes = reinterpret_cast<const uint8_t*>(record);
  size_t end = record->length;
  while (bytes[end] != 0 || bytes[end + 1] != 0) ++end;
  *handle = Store(BlobAt(bytes, end + 2), *handle);
  return Status::kSuccess;
}

Status Smbios::GetNext(SmbiosHandle* handle, const SmbiosType* type, const SmbiosHeader** record,
                       Handle* producer) {
  if (!handle || !record) return Status::kInvalidParameter;
  auto next = *handle == kSmbiosHandleReserved ? records_.begin() : WithHandle(*handle);
  if (*handle != kSmbiosHandleReserved && next != records_.end()) ++next;
  while (next != records_.end() && type && HeaderOf(*next).type != *type) ++next;
  if (next == records_.end()) {
    *handle = kSmbiosHandleReserved;
    return Status::kNotFound;
  }
  *handle = HeaderOf(*next).handle;
  *record = reinterpret_cast<const SmbiosHeader*>(next->data());
  if (producer) *producer = nullptr;
  return Status::kSuccess;
}

}  // namespace qv::fake
