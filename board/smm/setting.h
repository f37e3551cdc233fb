// One entry of the settings database.
#pragma once

#include <span>

#include "lib/driver-support/setting_buffers.h"

namespace qv::board {

class Setting {
 public:
  constexpr Setting(SettingType type, Text name) : type_(type), name_(name) {}

  SettingType type() const { return type_; }
  Text name() const { return name_; }

  // Appends the value as text: an enumeration's options and a list's items with commas between
  // them, and an asterisk before the option in force.
  virtual Status Read(TextBuffer& value) const = 0;
  // kInvalidParameter for a value that the setting cannot take.
  virtual Status Write(Text value) const = 0;

 protected:
  ~Setting() = default;

 private:
  SettingType type_;
  Text name_;
};

using OptionNames = std::span<const char16_t* const>;

inline void AppendOptions(TextBuffer& value, OptionNames options, size_t chosen) {
  for (size_t i = 0; i < options.size(); ++i) {
    if (i != 0) TextAppend(value, u",");
    if (i == chosen) TextAppend(value, u"*");
    TextAppend(value, options[i]);
  }
}

inline Result<size_t> FindOption(OptionNames options, Text name) {
  const auto found = std::ranges::find(options, name);
  if (found == options.end()) return Status::kInvalidParameter;
  return static_cast<size_t>(found - options.begin());
}

// The board's own settings, and those that drivers have registered.
std::span<const Setting* const> BuiltInSettings();
std::span<const Setting* const> RegisteredSettings();

}  // namespace qv::board
