// The calls to the platform's settings database. Each gets records of its own, so whatever the
// database does to their positions stays with it. Without a database the answer is kNotFound.
#pragma once

#include "lib/uefi/result.h"
#include "qv/settings_database.h"

namespace qv::config_tool {

using SettingReader = SmmSettingsDatabaseProtocol::Reader SmmSettingsDatabaseProtocol::*;

// Tells the database that a dump has come to the next type of setting.
void PrepareForNextType();
Result<uint16_t> GetSettingCount(SettingType type);
// kBufferTooSmall when the name or the value did not fit.
Status ReadSettingText(SettingReader reader, uint32_t index, TextBuffer& name, TextBuffer& value);

// An unknown name counts as a string, and it is then SetSetting that refuses it.
SettingType GetSettingType(TextBuffer name);
Status SetSetting(TextBuffer name, TextBuffer value, TextBuffer password);

}  // namespace qv::config_tool
