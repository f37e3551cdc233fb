// The progress and error codes of PI.
#pragma once

#include "uefi/base.h"

namespace qv {

using StatusCodeType = uint32_t;
inline constexpr StatusCodeType kProgressCode = 0x00000001;
inline constexpr StatusCodeType kErrorCode = 0x00000002;
inline constexpr StatusCodeType kMinorErrorCode = 0x40000000 | kErrorCode;

enum class StatusCodeValue : uint32_t {
  // Progress codes.
  kReadyToBoot = 0x03051001,
  kOsLoaderLoad = 0x03058000,
  kOsLoaderStart = 0x03058001,
  // Error codes.
  kBootOptionLoadError = 0x03051002,
  kBootOptionFailed = 0x03051003,
  kSetVariableFailed = 0x03058002,
};

// Followed by `size` bytes in the format that `type` names.
struct StatusCodeData {
  uint16_t header_size;
  uint16_t size;
  Guid type;
};
static_assert(sizeof(StatusCodeData) == 20);

struct StatusCodeProtocol {
  static constexpr Guid kGuid = "D2B2B828-0826-48A7-B3DF-983C006024F0"_guid;
  Status(EFIAPI* ReportStatusCode)(StatusCodeType type, StatusCodeValue value, uint32_t instance,
                                   const Guid* caller, const StatusCodeData* data);
};

}  // namespace qv
