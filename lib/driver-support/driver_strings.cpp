#include "lib/driver-support/driver_strings.h"

namespace qv {

Result<PoolText> GetDriverStringOrEnglish(HiiHandle handle, StringId id) {
  if (!handle) return Status::kNotFound;
  Result<PoolText> text = GetHiiString(handle, id);
  if (text) return text;
  return GetHiiString(handle, id, kEnglish);
}

Status DriverStrings::Add() { return handle() ? Status::kSuccess : list_.Add(guid_, {packages_}); }

Result<PoolText> DriverStrings::GetDriverString(StringId id) const {
  return GetDriverStringOrEnglish(handle(), id);
}

Result<PoolText> DriverStrings::GetPackageString(StringId id) const {
  if (!handle()) return Status::kNotFound;
  return GetHiiString(handle(), id);
}

}  // namespace qv
