#include "drivers/event-log/export_text.h"

#include "drivers/event-log/record_line.h"
#include "drivers/event-log/strings.h"
#include "lib/uefi/format.h"

namespace qv::event_log {
namespace {

constexpr Text kByteOrderMark = u"\uFEFF";

// The room in a file, in characters. Any line may use what the others leave.
constexpr size_t kFixedRoom = 961;
constexpr size_t kRoomPerRecord = 240;

// A text that may not outgrow its room.
class BoundedText {
 public:
  static Result<BoundedText> WithRoom(size_t room) {
    BoundedText text;
    text.room_ = room;
    TRY(text.characters_.Reserve(room));
    return text;
  }

  // A piece that does not fit is left out whole. Width markers mean nothing in a file.
  void Append(Text piece) {
    if (piece.size() > room_ - characters_.size()) return;
    for (const char16_t character : piece) {
      if (!IsWidthMarker(character)) Ignore(characters_.Append(character));
    }
  }

  void AppendLine(Text line) {
    Append(line);
    Append(u"\n");
  }

  PoolVector<char16_t> Finish() && { return std::move(characters_); }

 private:
  PoolVector<char16_t> characters_;
  size_t room_ = 0;
};

// A line that does not exist is passed over.
Status AppendIfPresent(BoundedText& text, const Result<PoolText>& line) {
  if (line) text.AppendLine(*line);
  return line.status() == Status::kOutOfResources ? line.status() : Status::kSuccess;
}

Status AppendLog(BoundedText& text, const AuditLog& log, const DriverStrings& texts) {
  constexpr size_t kLongestHeading = 32;
  text.AppendLine(Format<kLongestHeading>(u"Bios Event Log Version: %d", log.header().version));
  text.AppendLine(Format<kLongestHeading>(u"Bios Event Log Count: %d", log.header().count));
  text.AppendLine(u"");
  TRY(AppendIfPresent(text, texts.GetDriverString(strings::kColumnTitles)));
  TRY(AppendIfPresent(text, texts.GetDriverString(strings::kColumnRule)));
  for (const AuditLogRecord& record : log.records()) {
    TRY(AppendIfPresent(text, FormatAuditLogRecord(record, texts)));
  }
  return Status::kSuccess;
}

}  // namespace

Result<PoolVector<char16_t>> BuildExportText(const std::optional<AuditLog>& log,
                                             const DriverStrings& texts) {
  const size_t count = log ? log->header().count : 0;
  BoundedText text = TRY(BoundedText::WithRoom(kFixedRoom + kRoomPerRecord * count));
  text.Append(kByteOrderMark);
  if (log) {
    TRY(AppendLog(text, *log, texts));
  } else {
    text.AppendLine(u"No Bios Event Log Found");
  }
  return std::move(text).Finish();
}

}  // namespace qv::event_log
