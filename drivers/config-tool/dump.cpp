#include "drivers/config-tool/dump.h"

#include "drivers/config-tool/owned_text.h"
#include "drivers/config-tool/region_writer.h"
#include "drivers/config-tool/settings_database.h"
#include "drivers/config-tool/settings_text.h"

namespace qv::config_tool {
namespace {

using Database = SmmSettingsDatabaseProtocol;

// The size, in characters, of the two buffers that the database reads a setting into.
constexpr size_t kReadCapacity = 5120;
// The dump announces and counts every type up to this one, though only some have a writer.
constexpr uint64_t kLastTypeAsked = 5;
constexpr Text kLineEnd = u"\r\n";

void WriteValueLine(Text value, RegionWriter& output) {
  output.Append(u'\t');
  output.Append(value);
  output.Append(kLineEnd);
}

void WriteListItems(Text items, RegionWriter& output) {
  // There is always one more item than there are commas, even if it is empty.
  for (size_t left = std::ranges::count(items, u',') + 1; left > 0; --left) {
    WriteValueLine(SkipBlanks(TakeUpTo(items, u',')), output);
  }
}

struct SettingWriter {
  SettingType type;
  SettingReader reader;
  void (*write_value)(Text value, RegionWriter& output);
};

// Passwords have no writer, so they are never even read.
constexpr SettingWriter kSettingWriters[] = {
    {SettingType::kString, &Database::ReadStringSetting, WriteValueLine},
    {SettingType::kInteger, &Database::ReadIntegerSetting, WriteValueLine},
    {SettingType::kEnumeration, &Database::ReadEnumerationSetting, WriteListItems},
    {SettingType::kOrderedList, &Database::ReadOrderedListSetting, WriteListItems},
};

class Dump {
 public:
  explicit Dump(MutableBytes text) : output_(text) {}

  // The size that the whole dump needs.
  Result<size_t> Write() {
    TRY(ResetBuffers());
    output_.Append(kByteOrderMark);
    for (uint64_t type = 0; type <= kLastTypeAsked; ++type) WriteAllOfType(SettingType{type});
    return output_.needed_size();
  }

 private:
  Status ResetBuffers() {
    TRY(name_.Reset(kReadCapacity));
    return value_.Reset(kReadCapacity);
  }

  // A setting that the database cannot read is left out.
  void WriteAllOfType(SettingType type) {
    PrepareForNextType();
    const uint16_t count = GetSettingCount(type).ValueOr(0);
    const auto* writer = std::ranges::find(kSettingWriters, type, &SettingWriter::type);
    if (writer == std::end(kSettingWriters)) return;
    for (uint32_t index = 0; index < count; ++index) Ignore(WriteSetting(*writer, index));
  }

  Status WriteSetting(const SettingWriter& writer, uint32_t index) {
    TRY(ResetBuffers());
    TRY(ReadSettingText(writer.reader, index, name_.record, value_.record));
    output_.AppendPart([&](RegionWriter& part) {
      part.Append(TextOf(name_.record));
      part.Append(kLineEnd);
    });
    output_.AppendPart(
        [&](RegionWriter& part) { writer.write_value(TextOf(value_.record), part); });
    return Status::kSuccess;
  }

  RegionWriter output_;
  OwnedText name_;
  OwnedText value_;
};

}  // namespace

void DumpAllSettings(const Request& request) {
  if (const Result<size_t> size = Dump(request.text).Write()) request.SetTextSize(*size);
}

}  // namespace qv::config_tool
