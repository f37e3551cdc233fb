// What a form is made of. A page is a nested list of these, in the order in which it is drawn:
//
//   Subtitle(kBootDevices),
//   GreyIf(IsOff(editable), {
//     CheckBox(Field(kBootOptionsVariable, &BootOptionsRecord::cd_rom_boot), kCdRomBoot),
//     Action({kExport, kExportHelp}, kExportQuestion),
//   }),
#pragma once

#include <functional>
#include <vector>

#include "lib/ifr/builder/condition.h"

namespace qv::ifr {

// A line's prompt and, if it has one, its help text.
struct Caption {
  constexpr Caption(StringId prompt_id, StringId help_id = kNoString)
      : prompt(prompt_id), help(help_id) {}

  StringId prompt;
  StringId help;
};

struct Option {
  Value value;
  StringId text;
};
using Options = std::vector<Option>;

struct Range {
  uint64_t minimum;
  uint64_t maximum;
  uint64_t step = 1;
};

// Anything on a page.
struct Item {
  std::function<void(Writer&)> write;
};
using Items = std::vector<Item>;

// An item that the user can act on.
class QuestionItem {
 public:
  using WriteBody = std::function<void(Writer&, Question, std::optional<Value> default_value)>;

  QuestionItem(Caption caption, std::optional<Field> field, WriteBody write_body);

  QuestionItem Default(Value value) &&;
  // Gives the question a fixed id.
  QuestionItem Id(QuestionId id) &&;
  // Gives it a fixed id, and has the browser report to the handler of that id.
  QuestionItem Interactive(QuestionId id) &&;

  operator Item() const;

 private:
  Question header_;
  std::optional<Field> field_;
  std::optional<Value> default_;
  WriteBody write_body_;
};

Item Subtitle(StringId text);
Item TextLine(Caption caption, StringId value = kNoString);
// A mark at which another driver inserts lines.
Item Label(LabelId label);

QuestionItem Link(Caption caption, FormId form);
QuestionItem Action(Caption caption, QuestionId id);
QuestionItem CheckBox(const Field& field, Caption caption);
QuestionItem OneOf(const Field& field, Caption caption, const Options& options);
QuestionItem Number(const Field& field, Caption caption, Range range);
// These two show and set the real-time clock.
QuestionItem ClockDate(Caption caption);
QuestionItem ClockTime(Caption caption);

// Makes the browser load and save a field of any size that no visible question edits, so that a
// handler can work on the browser's copy.
Item Hidden(const Field& field);

Item Group(const Items& items);
// `make(0)` to `make(count - 1)`.
Item Repeat(size_t count, const std::function<Item(size_t)>& make);
Item HideIf(const Condition& condition, const Items& items);
Item GreyIf(const Condition& condition, const Items& items);
// For what only some builds have.
Item OnlyWhen(bool included, const Items& items);

}  // namespace qv::ifr
