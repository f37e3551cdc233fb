// The SMBIOS protocol and its records.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "tests/fake/blob.h"
#include "tests/fake/component.h"
#include "uefi/smbios.h"

namespace qv::fake {

class Smbios : public Component<Smbios> {
 public:
  // Adds a record of the test's. The header's length and handle are filled in.
  SmbiosHandle AddRecord(Blob formatted_area, const std::vector<std::string>& strings = {});
  template <class Record>
  SmbiosHandle Add(Record record, const std::vector<std::string>& strings = {}) {
    record.header.type = Record::kType;
    return AddRecord(BlobOf(record), strings);
  }

  // Each with its strings and their closing zeros.
  const std::list<Blob>& records() const { return records_; }
  // The first record of the type; empty without one.
  Blob Find(SmbiosType type) const;
  std::vector<std::string> StringsOf(SmbiosType type) const;

  void PowerOn();

 private:
  SmbiosHandle Store(Blob record, SmbiosHandle handle);
  std::list<Blob>::iterator WithHandle(SmbiosHandle handle);
  Status AddFromCaller(Handle producer, SmbiosHandle* handle, const SmbiosHeader* record);
  Status GetNext(SmbiosHandle* handle, const SmbiosType* type, const SmbiosHeader** record,
                 Handle* producer);

  SmbiosProtocol protocol_{};
  std::list<Blob> records_;
};

}  // namespace qv::fake
