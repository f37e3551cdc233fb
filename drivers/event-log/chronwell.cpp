#include "drivers/event-log/chronwell.h"

#include "drivers/event-log/export_text.h"
#include "drivers/event-log/strings.h"
#include "lib/driver-support/message_box.h"
#include "lib/uefi/driver.h"
#include "qv/setup_forms.h"
#include "qv/setup_front_end.h"

namespace qv::event_log {
namespace {

constexpr Guid kEventLogStringsGuid = "60707C56-8B72-435B-AB8F-251C9C0D2A34"_guid;
constexpr char16_t kExportFileName[] = u"BiosEventLog.txt";

StringId ExportOutcome(Status status) {
  if (status == Status::kSuccess) return strings::kExportSaved;
  return status == Status::kNotFound ? strings::kExportFileNotFound : strings::kExportFailed;
}

}  // namespace

Chronwell::Chronwell() : strings_(kEventLogStringsGuid, strings::kPackages) {}

Status Chronwell::Start() {
  auto* registry = TRY(Require<SetupCallbackRegistryProtocol>());
  // A handler cannot be taken back, so from here on the image has to stay loaded.
  Ignore(registry->Register(kExportEventLogQuestion, OnExportQuestion));
  Ignore(strings_.Add());
  Ignore(form_build_.WatchProtocol<SetupFormBuildProtocol>(
      Bind<&Chronwell::BuildEventLogForm>(this), Tpl::kNotify));
  Ignore(form_refresh_.WatchProtocol<SetupFormRefreshProtocol>(
      Bind<&Chronwell::RefreshEventLogStrings>(this)));
  return Status::kSuccess;
}

Status Chronwell::OnExportQuestion(SetupCallbackArgs*) {
  return Instance<Chronwell>().ExportEventLogToUsb();
}

void Chronwell::BuildEventLogForm() {
  form_build_.Close();
  log_ = AuditLog::Read();
  if (!log_) {
    Ignore(form_.ShowNotice(strings::kLogUnreadable, strings_));
  } else if (*log_) {
    Ignore(form_.ShowRecords(**log_, strings_));
  } else {
    Ignore(form_.ShowNotice(strings::kNoEvents, strings_));
  }
}

void Chronwell::RefreshEventLogStrings() {
  if (log_ && *log_) form_.RefreshRecords(**log_, strings_);
}

// A log that could not be read is not written out as none.
Status Chronwell::ExportEventLogToUsb() const {
  auto* writer = TRY(Require<UsbFileWriterProtocol>());
  if (!log_) {
    Ignore(ShowMessageDialog(strings_, strings::kExportTitle, {strings::kLogUnreadable},
                             strings::kOk));
    return log_.status();
  }
  const PoolVector<char16_t> text = TRY(BuildExportText(*log_, strings_));
  const Bytes file = ElementBytes(text);
  const Status status = writer->WriteFile(0, 0, 0, kExportFileName, file.data(), file.size());
  Ignore(ShowMessageDialog(strings_, strings::kExportTitle, {ExportOutcome(status)}, strings::kOk));
  return status;
}

}  // namespace qv::event_log
