// The text that an apply reads. A line that begins with a blank or a tab is a value line; any other
// is a setting's name. Only a line feed ends a line.
#pragma once

#include <optional>

#include "lib/uefi/text.h"
#include "qv/settings_database.h"

namespace qv::config_tool {

struct SettingEntry {
  Text name;
  Text value_lines;  // As they stand in the text.
};

// Without the blanks and tabs that it begins with.
Text SkipBlanks(Text text);

// Takes the next setting off the front of `text`, after any lines that belong to none.
std::optional<SettingEntry> TakeSettingEntry(Text& text);

// Turns the lines into the NUL-terminated text that the database takes, which is never longer than
// they are. kInvalidParameter when they break the type's rule, and kNotFound for a type that cannot
// be set from text.
Status ParseValue(SettingType type, Text value_lines, TextBuffer& value);

}  // namespace qv::config_tool
