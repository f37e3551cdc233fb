// The board's own variables.
#pragma once

#include "lib/uefi/variables.h"

namespace qv::board {

inline constexpr Guid kBoardVariableGuid = "726C795C-486C-4C1F-A6E7-15699C5B8A5F"_guid;

// For a variable without runtime access. The OS cannot change one, but while there is none it can
// make its own of that name, with runtime access. That one reads as zeros, like a missing one.
template <class Record>
Record ReadTrustedVariable(const Variable<Record>& variable) {
  Record record{};
  VariableAttributes attributes = 0;
  const auto size =
      ReadVariable(variable.name, variable.vendor, MutableBytesOf(record), &attributes);
  return size && attributes == variable.attributes ? record : Record{};
}

// Replaces a variable that the OS has made under that name.
template <class Record>
Status WriteTrustedVariable(const Variable<Record>& variable,
                            const std::type_identity_t<Record>& record) {
  const Status written = WriteVariable(variable, record);
  if (written != Status::kInvalidParameter) return written;
  TRY(DeleteVariable(variable));
  return WriteVariable(variable, record);
}

}  // namespace qv::board
