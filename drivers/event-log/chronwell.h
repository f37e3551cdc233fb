// Chronwell lists the firmware's event log in setup and exports it to a USB key.
#pragma once

#include "drivers/event-log/log_form.h"
#include "lib/driver-support/driver_strings.h"
#include "lib/uefi/dxe/events.h"
#include "qv/setup_callbacks.h"

namespace qv::event_log {

class Chronwell {
 public:
  Chronwell();
  Status Start();

 private:
  static Status EFIAPI OnExportQuestion(SetupCallbackArgs* args);

  void BuildEventLogForm();
  void RefreshEventLogStrings();
  Status ExportEventLogToUsb() const;

  DriverStrings strings_;
  // Read once, when the form is built, so that the form and the export show the same events.
  Result<std::optional<AuditLog>> log_ = std::optional<AuditLog>();
  LogForm form_;
  Event form_build_;
  Event form_refresh_;
};

}  // namespace qv::event_log
