#include "drivers/event-log/log_form.h"

#include "drivers/event-log/record_line.h"
#include "lib/ifr/form_update.h"
#include "lib/uefi/protocols.h"
#include "qv/setup_forms.h"

namespace qv::event_log {
namespace {

constexpr ifr::FormPlace kLogLines{kEventLogForm, kEventLogLabel, kEndLabel};

Result<HiiHandle> FindMainFormSet() {
  auto* form_sets = TRY(Require<SetupFormSetHandleProtocol>());
  const HiiHandle handle = form_sets->GetFormSetHiiHandle(&kMainFormSetGuid);
  if (!handle) return Status::kNotFound;
  return handle;
}

}  // namespace

Status LogForm::ShowRecords(const AuditLog& log, const DriverStrings& texts) {
  form_set_ = TRY(FindMainFormSet());
  TRY(line_ids_.Reserve(log.records().size()));
  ifr::FormLines lines;
  for (const AuditLogRecord& record : log.records()) {
    const StringId id = AddRecordText(record, texts).ValueOr(kNoString);
    TRY(line_ids_.Append(id));
    if (id != kNoString) TRY(lines.AddSubtitle(id));
  }
  return ifr::UpdateForm(form_set_, kLogLines, lines);
}

Status LogForm::ShowNotice(StringId notice, const DriverStrings& texts) {
  form_set_ = TRY(FindMainFormSet());
  const PoolText text = TRY(texts.GetDriverString(notice));
  const StringId id = TRY(NewHiiString(form_set_, text));
  ifr::FormLines lines;
  TRY(lines.AddSubtitle(id));
  return ifr::UpdateForm(form_set_, kLogLines, lines);
}

void LogForm::RefreshRecords(const AuditLog& log, const DriverStrings& texts) const {
  for (size_t i = 0; i < line_ids_.size(); ++i) {
    if (line_ids_[i] == kNoString) continue;
    const Result<PoolText> line = FormatAuditLogRecord(log.records()[i], texts);
    if (line) Ignore(SetHiiString(form_set_, line_ids_[i], *line));
  }
}

Result<StringId> LogForm::AddRecordText(const AuditLogRecord& record,
                                        const DriverStrings& texts) const {
  const PoolText line = TRY(FormatAuditLogRecord(record, texts));
  return NewHiiString(form_set_, line);
}

}  // namespace qv::event_log
