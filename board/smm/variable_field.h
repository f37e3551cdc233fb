// One field of a variable that exists already.
#pragma once

#include "lib/uefi/bytes.h"
#include "lib/uefi/result.h"
#include "uefi/variable.h"

namespace qv::board {

struct VariableField {
  // A short variable reads as zero-padded.
  Status Read(MutableBytes value) const;
  // Keeps the variable's other bytes and its attributes.
  Status Write(Bytes value) const;

  const char16_t* name;
  Guid vendor;
  size_t offset;
};

template <class Record>
constexpr VariableField FieldOf(const Variable<Record>& variable, size_t offset) {
  return {variable.name, variable.vendor, offset};
}

}  // namespace qv::board
