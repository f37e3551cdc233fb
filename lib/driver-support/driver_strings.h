// A driver's own texts. A text that does not exist is kNotFound, a lack of memory kOutOfResources.
#pragma once

#include "lib/uefi/dxe/hii.h"

namespace qv {

// In the platform language or, when that has no such text, in English.
Result<PoolText> GetDriverStringOrEnglish(HiiHandle handle, StringId id);

// Owns the driver's string package. Its GUID also names the driver in a UI session.
class DriverStrings {
 public:
  DriverStrings(const Guid& guid, Bytes packages) : guid_(guid), packages_(packages) {}

  // Adds the package to the HII database, unless it is there already. Until then there is no text.
  Status Add();
  void Remove() { list_.Remove(); }

  // In the platform language or in English.
  Result<PoolText> GetDriverString(StringId id) const;
  // In the platform language only.
  Result<PoolText> GetPackageString(StringId id) const;

  const Guid& guid() const { return guid_; }
  // Null while the package is not added.
  HiiHandle handle() const { return list_.handle(); }

 private:
  Guid guid_;
  Bytes packages_;
  HiiPackageList list_;
};

}  // namespace qv
