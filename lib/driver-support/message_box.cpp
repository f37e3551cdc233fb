#include "lib/driver-support/message_box.h"

#include "lib/uefi/protocols.h"

namespace qv {

Status AddDialogTextLine(TextList& lines, const DriverStrings& strings, StringId id) {
  return lines.Add(TRY(strings.GetDriverString(id)));
}

Status AddDialogLineRecord(DialogLines& lines, const DriverStrings& strings, StringId id) {
  return lines.Add(TRY(strings.GetDriverString(id)));
}

Status AddDialogButtonRecord(DialogItems& items, const DriverStrings& strings, StringId id,
                             uint64_t value) {
  return items.Add(TRY(strings.GetDriverString(id)), {.value = value});
}

Status ShowMessageDialogEx(const DriverStrings& strings, const MessageBox& box, uint64_t& choice) {
  if (std::empty(box.lines) || std::empty(box.items)) return Status::kInvalidParameter;
  const auto* dialog = TRY(Require<MessageDialogProtocol>());

  const Result<PoolText> title = strings.GetDriverString(box.title);
  DialogLines lines;
  for (const StringId id : box.lines) {
    if (AddDialogLineRecord(lines, strings, id).IsError()) break;
  }
  DialogItems items;
  for (const StringId id : box.items) TRY(AddDialogButtonRecord(items, strings, id, items.size()));

  return dialog->Choose(title ? title->c_str() : nullptr, nullptr, lines.list(), items.list(), 0,
                        true, false, box.default_item, &choice, box.timeout_seconds.has_value(),
                        box.timeout_seconds.value_or(0), box.as_buttons);
}

Status ShowMessageDialog(const DriverStrings& strings, StringId title,
                         std::initializer_list<StringId> lines, StringId button) {
  uint64_t only_choice = 0;
  return ShowMessageDialogEx(strings, {.title = title, .lines = lines, .items = {button}},
                             only_choice);
}

}  // namespace qv
