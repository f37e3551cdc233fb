// A settings database that gives what the test lists, and notes what it is asked to set.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "qv/settings_database.h"
#include "tests/fake/smm.h"

namespace qv::config_tool {

class FakeDatabase : public fake::Component<FakeDatabase> {
 public:
  struct Setting {
    SettingType type;
    std::u16string name;
    std::u16string value;
    Status status = Status::kSuccess;  // Of reading it and of setting it.
  };
  // Each text is all that its record's length counts.
  struct Change {
    friend bool operator==(const Change&, const Change&) = default;

    std::u16string name;
    std::u16string value;
    std::u16string password;
  };

  void Install() { fake::Smm::Get().Install(&protocol_); }

  std::vector<Setting> settings;
  std::vector<Change> changes;
  size_t times_prepared = 0;
  std::function<void()> on_change;

 private:
  static std::u16string Counted(const TextBuffer* text) {
    const std::u16string counted(text->buffer, text->length);
    if (std::u16string_view(text->buffer).size() > text->length || text->length > text->capacity) {
      fake::ReportViolation("a text for the database is not terminated");
    }
    return counted;
  }

  static void Store(TextBuffer* record, const std::u16string& text) {
    if (record->length != 0 || record->capacity != 5120 || record->buffer[0] != 0) {
      fake::ReportViolation("the database was not given an empty buffer of 5120 characters");
    }
    record->length = text.size() + 1;
    if (record->length <= record->capacity)
      std::copy_n(text.c_str(), record->length, record->buffer);
  }

  const Setting* Find(const TextBuffer* name) const {
    const auto found = std::ranges::find(settings, name->buffer, &Setting::name);
    return found == settings.end() ? nullptr : &*found;
  }

  Status Prepare(size_t) {
    ++times_prepared;
    return Status::kSuccess;
  }

  Status GetCounts(uint16_t* strings, uint16_t* integers, uint16_t* enumerations, uint16_t* lists,
                   uint16_t* passwords) {
    uint64_t type = 0;
    for (uint16_t* count : {strings, integers, enumerations, lists, passwords}) {
      *count = std::ranges::count(settings, SettingType{type++}, &Setting::type);
    }
    return Status::kSuccess;
  }

  template <SettingType kType>
  Status Read(uint32_t index, TextBuffer* name, TextBuffer* value, uint32_t*) {
    for (const Setting& setting : settings) {
      if (setting.type != kType || index-- != 0) continue;
      Store(name, setting.name);
      Store(value, setting.value);
      return setting.status;
    }
    return Status::kNotFound;
  }

  Status Set(TextBuffer* name, TextBuffer* value, TextBuffer* password) {
    if (on_change) on_change();
    changes.push_back({Counted(name), Counted(value), Counted(password)});
    return Find(name) ? Find(name)->status : Status::kNotFound;
  }

  Status GetType(TextBuffer* name, SettingType* type) {
    if (!Find(name)) return Status::kNotFound;
    *type = Find(name)->type;
    return Status::kSuccess;
  }

  SmmSettingsDatabaseProtocol protocol_{
      fake::kService<&FakeDatabase::Prepare>,
      fake::kService<&FakeDatabase::GetCounts>,
      fake::kService<&FakeDatabase::Read<SettingType::kEnumeration>>,
      fake::kService<&FakeDatabase::Read<SettingType::kOrderedList>>,
      fake::kService<&FakeDatabase::Read<SettingType::kInteger>>,
      fake::kService<&FakeDatabase::Read<SettingType::kString>>,
      fake::kService<&FakeDatabase::Set>,
      fake::kService<&FakeDatabase::GetType>};
};

}  // namespace qv::config_tool
