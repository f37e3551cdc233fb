// Progress and errors of a boot, for the platform's status-code service.
#pragma once

#include "lib/uefi/text.h"
#include "uefi/status_code.h"
#include "uefi/variable.h"

namespace qv {

// Reports in one driver's name. Without the service, nothing is reported.
class StatusReporter {
 public:
  explicit StatusReporter(const Guid& caller) : caller_(caller) {}

  void Report(StatusCodeType type, StatusCodeValue value,
              const StatusCodeData* data = nullptr) const;

  // A write that fails is also reported, with all its arguments.
  Status SetVariableAndReport(CText name, const Guid& vendor, VariableAttributes attributes,
                              Bytes data) const;

 private:
  Guid caller_;
};

}  // namespace qv
