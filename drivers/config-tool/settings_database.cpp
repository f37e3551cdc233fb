#include "drivers/config-tool/settings_database.h"

#include <array>

#include "lib/uefi/protocols.h"

namespace qv::config_tool {

using Database = SmmSettingsDatabaseProtocol;

void PrepareForNextType() {
  if (const auto* database = Locate<Database>()) Ignore(database->Prepare(0));
}

Result<uint16_t> GetSettingCount(SettingType type) {
  const Database* database = TRY(Require<Database>());
  std::array<uint16_t, 5> counts{};  // In the order of SettingType.
  TRY(database->GetSettingCounts(&counts[0], &counts[1], &counts[2], &counts[3], &counts[4]));
  const auto index = static_cast<size_t>(type);
  if (index >= counts.size()) return Status::kInvalidParameter;
  return counts[index];
}

Status ReadSettingText(SettingReader reader, uint32_t index, TextBuffer& name, TextBuffer& value) {
  const Database* database = TRY(Require<Database>());
  uint32_t flags = 0;
  TRY((database->*reader)(index, &name, &value, &flags));
  const bool whole = name.length <= name.capacity && value.length <= value.capacity;
  return whole ? Status::kSuccess : Status::kBufferTooSmall;
}

SettingType GetSettingType(TextBuffer name) {
  auto type = SettingType::kString;
  if (const auto* database = Locate<Database>()) Ignore(database->GetSettingType(&name, &type));
  return type;
}

Status SetSetting(TextBuffer name, TextBuffer value, TextBuffer password) {
  return TRY(Require<Database>())->SetSetting(&name, &value, &password);
}

}  // namespace qv::config_tool
