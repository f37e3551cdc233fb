// The platform's SMBIOS table.
#pragma once

#include "lib/uefi/smbios.h"

namespace qv {

// The records in table order, all of them or those of one type:
//
//   for (const SmbiosRecord& device : SmbiosRecords(SmbiosType::kMemoryDevice)) ...
//
// There are none without the SMBIOS protocol. Malformed ones are passed over.
class SmbiosRecords {
 public:
  explicit SmbiosRecords(std::optional<SmbiosType> type = std::nullopt) : type_(type) { ++*this; }

  // The range is its own iterator.
  SmbiosRecords begin() const { return *this; }
  std::nullopt_t end() const { return std::nullopt; }
  bool operator==(std::nullopt_t) const { return !record_; }
  const SmbiosRecord& operator*() const { return *record_; }
  SmbiosRecords& operator++();

 private:
  std::optional<SmbiosType> type_;
  SmbiosHandle handle_ = kSmbiosHandleReserved;
  std::optional<SmbiosRecord> record_;
};

std::optional<SmbiosRecord> FirstSmbiosRecord(SmbiosType type);

// Adds a whole record, strings included, and returns the handle that it was given.
Result<SmbiosHandle> AddSmbiosRecord(Bytes record);

}  // namespace qv
