#include "board/smm/variable_field.h"

#include "lib/uefi/variables.h"

namespace qv::board {

Status VariableField::Read(MutableBytes value) const {
  PoolBytes data = TRY(GetVariableSized(name, vendor));
  TRY(data.Resize(offset + value.size()));
  CopyMemBounded(value, Bytes(data).subspan(offset));
  return Status::kSuccess;
}

Status VariableField::Write(Bytes value) const {
  VariableAttributes attributes = 0;
  PoolBytes data = TRY(GetVariableSized(name, vendor, &attributes));
  TRY(data.Resize(std::max(data.size(), offset + value.size())));
  CopyMemBounded(MutableBytes(data).subspan(offset), value);
  return WriteVariable(name, vendor, attributes, data);
}

}  // namespace qv::board
