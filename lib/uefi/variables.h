// Reading and writing UEFI variables. A missing variable is kNotFound and a lack of memory is
// kOutOfResources; callers that go on to change stored data must tell the two apart.
#pragma once

#include "lib/uefi/text.h"
#include "uefi/variable.h"

namespace qv {

// Reads into `buffer` and returns the variable's size. A larger variable is kBufferTooSmall.
Result<size_t> ReadVariable(CText name, const Guid& vendor, MutableBytes buffer,
                            VariableAttributes* attributes = nullptr);

// Needs no memory. A variable that the store fails to look up counts as missing.
bool VariableExists(CText name, const Guid& vendor);

// The whole variable, whatever its size.
Result<PoolBytes> GetVariableSized(CText name, const Guid& vendor,
                                   VariableAttributes* attributes = nullptr);

// The text in a variable: up to its NUL, or to the variable's end.
Result<PoolText> ReadTextVariable(CText name, const Guid& vendor);

Status WriteVariable(CText name, const Guid& vendor, VariableAttributes attributes, Bytes data);
Status DeleteVariable(CText name, const Guid& vendor);

// Needs no memory. A short variable reads as zero-padded, and a longer one is kBufferTooSmall.
template <class Record>
Result<Record> ReadVariable(const Variable<Record>& variable) {
  Record record{};
  TRY(ReadVariable(variable.name, variable.vendor, MutableBytesOf(record)));
  return record;
}

// Fills `record` from the start of the variable, however long it is. A shorter one leaves the rest
// of `record` as it was.
Status ReadVariableCut(CText name, const Guid& vendor, MutableBytes record);

// Like ReadVariable, but a longer variable is cut instead of refused.
template <class Record>
Result<Record> GetVariableAlloc(const Variable<Record>& variable) {
  Record record{};
  TRY(ReadVariableCut(variable.name, variable.vendor, MutableBytesOf(record)));
  return record;
}

template <class Record>
Status WriteVariable(const Variable<Record>& variable, const std::type_identity_t<Record>& record) {
  return WriteVariable(variable.name, variable.vendor, variable.attributes, BytesOf(record));
}

template <class Record>
Status DeleteVariable(const Variable<Record>& variable) {
  return DeleteVariable(variable.name, variable.vendor);
}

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

}  // namespace qv
