// The event log's variable, shown in setup and exported. The input is the variable's data.
#include "drivers/event-log/chronwell.h"
#include "lib/ifr/opcodes.h"
#include "qv/setup_forms.h"
#include "qv/setup_front_end.h"
#include "tests/fake/callback_registry.h"
#include "tests/fake/dialogs.h"
#include "tests/fuzz/harness.h"

namespace qv::fuzz {
namespace {

constexpr AuditLogType kDescribedType{1};

// The setup pages, a describer and the USB file writer.
class Surroundings : public Component<Surroundings> {
 public:
  explicit Surroundings(Firmware& firmware) {
    const Blob label = Hex("5F 15  35170B0F A087 9341 B266 538C38AF48CE  00");
    const Blob form =
        Join({Hex("01 86 0E00 0000"), label, Hex("0E00"), label, Hex("FFFF"), Hex("29 02")});
    form_set = firmware.hii.Add({.languages = {{"en-US", {{1, u"English"}}}},
                                 .packages = {Package(HiiPackageType::kForms, form)}});
    registry.Install();
    firmware.protocols.Install(&form_sets_);
    firmware.protocols.Install(&describer_);
    firmware.protocols.Install(&writer_);
  }

  HiiHandle form_set;
  CallbackRegistry registry;
  Blob file;

 private:
  HiiHandle FormSetHandle(const Guid*) { return form_set; }
  // The record chooses how long its description is.
  Status Describe(const AuditLogRecord* record, size_t, char16_t** text) {
    if (record->type != kDescribedType) return Status::kUnsupported;
    *text = TRY(PoolText::CopyOf(std::u16string(8 * record->details.back(), u'x'))).Release();
    return Status::kSuccess;
  }
  Status WriteFile(size_t, size_t, size_t, const char16_t*, const void* data, uint32_t size) {
    file = BlobAt(data, size);
    return Status::kSuccess;
  }

  SetupFormSetHandleProtocol form_sets_{.GetFormSetHiiHandle =
                                            kService<&Surroundings::FormSetHandle>};
  EventLogDescriberProtocol describer_{kService<&Surroundings::Describe>};
  UsbFileWriterProtocol writer_{{}, kService<&Surroundings::WriteFile>};
};

Blob Record(AuditLogType type, uint8_t details = 0) {
  AuditLogRecord record{type, 2024, 7, 4, 9, 5};
  record.details.fill(details);
  return BlobOf(record);
}

// A line for each whole record that the header counts, or the notice that there is no log.
size_t ExpectedLines(const Blob& log) {
  const auto header = RecordIn<AuditLogHeader>(log);
  if (log.empty() || header.version != AuditLogHeader::kVersion) return 1;
  return std::min<size_t>(header.count, After(log, sizeof header).size() / sizeof(AuditLogRecord));
}

size_t LinesIn(const Blob& form) {
  size_t lines = 0;
  for (const ifr::Op op : ifr::Opcodes(form)) lines += op.code() == ifr::Opcode::kSubtitle;
  return lines;
}

}  // namespace

Corpus Seeds() {
  using enum AuditLogType;
  return {{"every-kind", Join({{0, 4, 0},
                               Record(kLogCleared),
                               Record(kSmcCommand, 0x12),
                               Record(kDescribedType, 3),
                               Record(AuditLogType{9})})},
          {"too-long-to-export", Join({{0, 1, 0}, Record(kDescribedType, 255)})},
          {"cut-short", Join({{0, 200, 0}, Record(kLogCleared), Blob(47)})},
          {"another-version", {1, 0, 0}}};
}

void Run(Firmware& firmware, const Blob& input) {
  Surroundings around(firmware);
  MessageDialogs dialogs;
  dialogs.Install();
  dialogs.script = {kConfirmed};
  if (!input.empty()) firmware.variables.Set(kAuditLogName, kSettingsVariableGuid, input);

  Check(!firmware.Load<event_log::Chronwell>().IsError(), "Chronwell loads");
  firmware.protocols.InstallMarker<SetupFormBuildProtocol>();
  firmware.protocols.InstallMarker<SetupFormRefreshProtocol>();
  Check(LinesIn(firmware.hii.Forms(around.form_set)) == ExpectedLines(input), "a line a record");

  const QuestionHandler on_export = around.registry.handlers.begin()->second;
  Check(!on_export(nullptr).IsError() && !around.file.empty(), "the log is exported");
  Check(!Contains(around.file, Blob(2, Memory::kPoison)), "the file holds no fresh pool");
  Check(firmware.variables.writes.empty(), "the log is only read");
}

}  // namespace qv::fuzz
