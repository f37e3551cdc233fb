#include "lib/uefi/variables.h"

namespace qv {

Result<size_t> ReadVariable(CText name, const Guid& vendor, MutableBytes buffer,
                            VariableAttributes* attributes) {
  size_t size = buffer.size();
  TRY(phase::GetVariable(name.c_str(), vendor, attributes, &size, buffer.data()));
  return size;
}

bool VariableExists(CText name, const Guid& vendor) {
  return ReadVariable(name, vendor, {}).status() == Status::kBufferTooSmall;
}

Result<PoolBytes> GetVariableSized(CText name, const Guid& vendor, VariableAttributes* attributes) {
  size_t size = 0;
  const Status probe = phase::GetVariable(name.c_str(), vendor, nullptr, &size, nullptr);
  if (probe != Status::kBufferTooSmall) TRY(probe);
  PoolBytes data = TRY(PoolBytes::Allocate(size));
  data.Truncate(TRY(ReadVariable(name, vendor, data, attributes)));
  return data;
}

Status ReadVariableCut(CText name, const Guid& vendor, MutableBytes record) {
  const Status read = ReadVariable(name, vendor, record).status();
  if (read != Status::kBufferTooSmall) return read;
  CopyMemBounded(record, TRY(GetVariableSized(name, vendor)));
  return Status::kSuccess;
}

Result<PoolText> ReadTextVariable(CText name, const Guid& vendor) {
  return PoolText::FromBytes(TRY(GetVariableSized(name, vendor)));
}

Status WriteVariable(CText name, const Guid& vendor, VariableAttributes attributes, Bytes data) {
  return phase::SetVariable(name.c_str(), vendor, attributes, data.size(), data.data());
}

Status DeleteVariable(CText name, const Guid& vendor) { return WriteVariable(name, vendor, 0, {}); }

}  // namespace qv
