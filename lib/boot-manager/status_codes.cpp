#include "lib/boot-manager/status_codes.h"

#include "lib/uefi/protocols.h"
#include "lib/uefi/variables.h"

namespace qv {
namespace {

constexpr Guid kSetVariableFailureDataGuid = "F6EE6DBB-D67F-4EA0-8B96-6A71B19D84AD"_guid;

// Followed by the name with its terminator, and then the data.
struct SetVariableFailure {
  Guid vendor;
  uint64_t name_size;
  uint64_t data_size;
  Status status;
  VariableAttributes attributes;
  uint32_t padding = 0;
};
static_assert(sizeof(SetVariableFailure) == 48);

// A StatusCodeData whose payload is the pieces, one after the other.
Result<PoolBytes> BuildExtendedData(const Guid& type, std::initializer_list<Bytes> pieces) {
  size_t size = 0;
  for (const Bytes piece : pieces) size += piece.size();
  if (size > UINT16_MAX) return Status::kBadBufferSize;

  const StatusCodeData header{sizeof header, static_cast<uint16_t>(size), type};
  PoolBytes data = TRY(PoolBytes::CopyOf(BytesOf(header)));
  for (const Bytes piece : pieces) TRY(data.AppendAll(piece));
  return data;
}

}  // namespace

void StatusReporter::Report(StatusCodeType type, StatusCodeValue value,
                            const StatusCodeData* data) const {
  if (const auto* service = Locate<StatusCodeProtocol>()) {
    Ignore(service->ReportStatusCode(type, value, /*instance=*/0, &caller_, data));
  }
}

Status StatusReporter::SetVariableAndReport(CText name, const Guid& vendor,
                                            VariableAttributes attributes, Bytes data) const {
  const Status status = WriteVariable(name, vendor, attributes, data);
  if (!status.IsError()) return status;

  const Bytes name_bytes = BytesWithTerminator(name);
  const SetVariableFailure failure{vendor, name_bytes.size(), data.size(), status, attributes};
  if (const Result<PoolBytes> details =
          BuildExtendedData(kSetVariableFailureDataGuid, {BytesOf(failure), name_bytes, data})) {
    Report(kErrorCode, StatusCodeValue::kSetVariableFailed,
           reinterpret_cast<const StatusCodeData*>(details->data()));
  }
  return status;
}

}  // namespace qv
